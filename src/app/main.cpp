#include "app/AppLog.h"
#include "app/ApplicationSetup.h"
#include "startup/ConfigurationFile.h"
#include "app/DisplayConnection.h"
#include "app/Program.h"
#include "app/SingleInstance.h"
#include "startup/StartOptions.h"
#include "app/TrayDock.h"
#include "maker/StartupCheck.h"
#include "platform/ExitStatus.h"
#include "platform/QtPlatform.h"
#include "platform/QtTray.h"
#include "platform/Settings.h"

#include <QApplication>

#include <cstdio>

namespace {

// The command line and the configuration file are read before a display is
// needed, so --help, --version and their mistakes work anywhere.
startup::StartOptions readStartOptions(int& argc, char* argv[])
{
    const QCoreApplication argumentsOnly(argc, argv);
    startup::StartOptions options = startup::readStartOptions(QCoreApplication::arguments(), startup::configurationFilePath(),
                                                      platform::Sites::builtIn());
    std::fputs(options.standardOutput.toLocal8Bit().constData(), stdout);
    std::fputs(options.standardError.toLocal8Bit().constData(), stderr);
    return options;
}

}  // namespace

int main(int argc, char* argv[])
{
    // One line per event on stderr, with the time it happened; QT_LOGGING_RULES
    // raises or silences categories, QT_MESSAGE_PATTERN replaces the format.
    qSetMessagePattern(QStringLiteral("%{time yyyy-MM-dd hh:mm:ss.zzz} %{type} %{category}: %{message}"));
    const startup::StartOptions options = readStartOptions(argc, argv);
    if (options.exitStatus)
        return *options.exitStatus;

    const std::unique_ptr<QApplication> application = app::openDisplay(argc, argv);
    app::configureApplication(*application);

    app::SingleInstance instance(app::SingleInstance::userRuntimeDirectory());
    switch (instance.claim()) {
    case app::SingleInstance::Claim::HandedOver:
        qCInfo(appLog) << "quellon-online is already running: its window was shown, this start ends";
        return platform::ExitNormal;
    case app::SingleInstance::Claim::OtherCopyNotAnswering:
        qCWarning(appLog) << "another copy of quellon-online holds the lock in"
                          << app::SingleInstance::userRuntimeDirectory() << "but does not answer; this start ends";
        return platform::ExitOtherCopyNotAnswering;
    case app::SingleInstance::Claim::First:
        break;
    }
    qCInfo(appLog).noquote() << "addresses:" << options.sitesOrigin;

    platform::QtPlatform platform;
    platform::QtTray tray;
    const platform::Settings settings = platform::Settings::forSites(options.sites);
    app::Program program(platform, tray, settings);
    program.start([&] { maker::StartupCheck(platform, settings).run(); });
    // A later start shows the window, once there is one to show.
    QObject::connect(&instance, &app::SingleInstance::showRequested, &program.window(),
                     [&program] { program.window().trayDock().showWindow(); });
    return QApplication::exec();
}
