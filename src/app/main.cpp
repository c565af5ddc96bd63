#include "app/AppLog.h"
#include "app/ApplicationSetup.h"
#include "app/DisplayConnection.h"
#include "app/Program.h"
#include "app/SingleInstance.h"
#include "app/TrayDock.h"
#include "browser/TrustedCertificates.h"
#include "check/CheckCommand.h"
#include "credentials/ChildKeyringReader.h"
#include "credentials/KeychainPasswordStore.h"
#include "credentials/PasswordCommands.h"
#include "credentials/PasswordInput.h"
#include "credentials/UndumpableProcess.h"
#include "maker/StartupCheck.h"
#include "platform/ExitStatus.h"
#include "platform/LogOutput.h"
#include "platform/QtPlatform.h"
#include "platform/QtTray.h"
#include "config/Settings.h"
#include "platform/StopSignals.h"
#include "session/Account.h"
#include "startup/ConfigurationFile.h"
#include "startup/StartOptions.h"

#include <QApplication>

#include <cstdio>
#include <optional>

#include <unistd.h>

namespace {

// --store-password and --forget-password, on Qt Core alone: they need no
// display and end the program. Their outcome is on the log.
int runPasswordTask(const startup::StartOptions& options)
{
    credentials::KeychainPasswordStore store(options.sites.forum);
    const QString& account = options.passwordAccount;
    const QString& forum = options.sites.forum;
    const credentials::CommandOutcome outcome =
        options.task == startup::StartOptions::Task::StorePassword
            ? credentials::storePassword(
                  store, account, forum,
                  credentials::readPassword(STDIN_FILENO, STDERR_FILENO,
                                            QStringLiteral("Password of %1 on %2: ").arg(account, forum)))
            : credentials::forgetPassword(store, account, forum);
    return outcome.exitStatus;
}

// The --login account with its password from the keyring; nothing, after
// logging why, with the status to end with in *status. Read in a child
// process, so that the window never carries the keyring's libraries and
// threads, which it needs only this once.
std::optional<session::Account> readKeyringLogin(const startup::StartOptions& options, int* status)
{
    credentials::ChildKeyringReader reader(options.sites.forum);
    credentials::LoginPassword read = credentials::readLoginPassword(reader, *options.loginAccount, options.sites.forum);
    if (!read.password) {
        *status = read.failure.exitStatus;
        return std::nullopt;
    }
    return session::Account{*options.loginAccount, std::move(*read.password)};
}

// The certificates ca-file and SSL_CERT_FILE add for the forum and the
// maker's site; ExitUsage, after logging why, when they cannot be read.
std::optional<int> trustConfiguredCertificates(const startup::StartOptions& options)
{
    if (const std::optional<QString> problem = browser::trustExtraCertificates(options.caFile, qgetenv("SSL_CERT_FILE"))) {
        qCCritical(appLog).noquote() << *problem;
        return platform::ExitUsage;
    }
    return std::nullopt;
}

// --check, on Qt Core alone: it needs no display. With --login it logs the
// account in once, with its password from the keyring.
int runCheck(const startup::StartOptions& options)
{
    if (const std::optional<int> status = trustConfiguredCertificates(options))
        return *status;
    std::optional<session::Account> account;
    int status = 0;
    if (options.loginAccount && !(account = readKeyringLogin(options, &status)))
        return status;
    return check::runCheckCommand(config::Settings::forSites(options.sites, options.profile), std::move(account),
                                  stdout, options.checkRefusal);
}

}  // namespace

int main(int argc, char* argv[])
{
    credentials::makeProcessUndumpable();
    platform::installLogOutput();
    if (credentials::isKeyringReaderRun(argc, argv))
        return credentials::runKeyringReader(argc, argv);

    // The command line and the configuration file are read before a display
    // is needed, so --help, --version, their mistakes, --check and the
    // keyring commands work anywhere.
    startup::StartOptions options;
    {
        const QCoreApplication coreOnly(argc, argv);
        options = startup::readStartOptions(QCoreApplication::arguments(), startup::configurationFilePath(),
                                            config::Sites::builtIn());
        std::fputs(options.standardOutput.toLocal8Bit().constData(), stdout);
        platform::printError(options.standardError);
        if (options.exitStatus)
            return *options.exitStatus;
        platform::setLogVerbosity(options.verbosity);
        if (options.task == startup::StartOptions::Task::Check)
            return runCheck(options);
        if (options.task != startup::StartOptions::Task::Run)
            return runPasswordTask(options);
    }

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
    if (const std::optional<int> status = trustConfiguredCertificates(options))
        return *status;

    // A login from the keyring needs its password before the window shows:
    // without one there is nothing to start for.
    std::optional<session::Account> keyringLogin;
    if (options.loginAccount) {
        int status = 0;
        keyringLogin = readKeyringLogin(options, &status);
        if (!keyringLogin)
            return status;
    }

    platform::QtPlatform platform;
    platform::QtTray tray;
    const config::Settings settings = config::Settings::forSites(options.sites, options.profile);
    app::Program program(platform, tray, settings);
    // A stop asked for from outside logs a login out before the program
    // ends, as the exit confirmation does.
    platform::StopSignals stopSignals;
    QObject::connect(&stopSignals, &platform::StopSignals::received, &program.window(),
                     [&program](const QString& name) { program.stopNow(name + QStringLiteral(" received")); });
    QObject::connect(application.get(), &QGuiApplication::commitDataRequest, &program.window(),
                     [&program] { program.stopNow(QStringLiteral("the desktop session ends")); });
    maker::StartupCheck startupCheck(platform, settings, browser::ProxySettings::System);
    program.start(
        [&](std::function<void()> passed) {
            startupCheck.run([&instance, &program, passed = std::move(passed)] {
                passed();
                // A later start shows the window, once there is one to show.
                QObject::connect(&instance, &app::SingleInstance::showRequested, &program.window(),
                                 [&program] { program.window().trayDock().showWindow(); });
            });
        },
        std::move(keyringLogin));
    return QApplication::exec();
}
