#include "app/Frmhome.h"
#include "platform/QtPlatform.h"
#include "platform/QtTray.h"
#include "platform/Settings.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    platform::QtPlatform platform;
    platform::QtTray tray;
    app::Frmhome window(platform, tray, platform::Settings::builtIn());
    window.show();
    return app.exec();
}
