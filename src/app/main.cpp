#include "app/Program.h"
#include "maker/StartupCheck.h"
#include "platform/QtPlatform.h"
#include "platform/QtTray.h"
#include "platform/Settings.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // One line per event on stderr, with the time it happened; QT_LOGGING_RULES
    // raises or silences categories, QT_MESSAGE_PATTERN replaces the format.
    qSetMessagePattern(QStringLiteral("%{time yyyy-MM-dd hh:mm:ss.zzz} %{type} %{category}: %{message}"));
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quellon-online"));

    platform::QtPlatform platform;
    platform::QtTray tray;
    const platform::Settings settings = platform::Settings::builtIn();
    app::Program program(platform, tray, settings);
    program.start([&] { maker::StartupCheck(platform, settings).run(); });
    return QApplication::exec();
}
