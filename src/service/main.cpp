/*
 * Entry point of the service. It locks down the process, may run as the keyring-reading child,
 * reads the options, and then prints the status, runs a one-account check, or runs the service.
 * For a service run it reads every password first. It then wires stop signals, the systemd
 * notifier, the status file and the report to the Service, and starts the accounts only after the
 * start-up check passes with no stop received.
 */
#include "browser/TrustedCertificates.h"
#include "check/CheckCommand.h"
#include "credentials/ChildKeyringReader.h"
#include "credentials/PasswordCommands.h"
#include "credentials/UndumpableProcess.h"
#include "maker/StartupCheck.h"
#include "platform/CorePlatform.h"
#include "platform/ExitStatus.h"
#include "platform/LogOutput.h"
#include "config/Settings.h"
#include "platform/StopSignals.h"
#include "service/MallocArenas.h"
#include "service/Service.h"
#include "service/ServiceLog.h"
#include "service/ServiceReport.h"
#include "service/StatusFile.h"
#include "service/SystemdNotifier.h"
#include "startup/ConfigurationFile.h"
#include "startup/StartOptions.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

void print(FILE* stream, const QString& text)
{
    // Text is converted to the local 8-bit encoding and nothing is appended, so callers supply
    // their own newline.
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// Where systemd hands the service its credentials; empty when it does not.
QString credentialsDirectory()
{
    return qEnvironmentVariable("CREDENTIALS_DIRECTORY");
}

// Every account's password: from the credential files systemd hands the
// service in $CREDENTIALS_DIRECTORY when it is set, else from the keyring.
// Nothing (after logging why) when one cannot be read, so no account
// starts with a missing password.
std::optional<QStringList> readPasswords(const startup::StartOptions& options, int* status)
{
    const QString directory = credentialsDirectory();
    // The keyring is read in a child process, so that its client leaves no
    // threads or memory behind in a service that runs for months.
    credentials::ChildKeyringReader keyring(options.sites.forum);
    // The credential name defaults to the account's own name when credentialNames has no entry for
    // it.
    credentials::LoginPasswords read = credentials::readLoginPasswords(options.accounts, [&](const QString& account) {
        const QString credential = options.credentialNames.value(account, account);
        return directory.isEmpty() ? credentials::readLoginPassword(keyring, account, options.sites.forum,
                                                                    credentials::credentialFileAdvice(credential))
                                   : credentials::readCredentialPassword(directory, account, credential);
    });
    *status = read.failure.exitStatus;
    return std::move(read.passwords);
}

// Every account with its password; nothing when a password cannot be read.
std::optional<std::vector<session::Account>> readAccounts(const startup::StartOptions& options, int* status)
{
    std::optional<QStringList> passwords = readPasswords(options, status);
    if (!passwords)
        return std::nullopt;
    const bool fromCredentials = !credentialsDirectory().isEmpty();
    std::vector<session::Account> accounts;
    // Passwords are matched to accounts by index, in the order of options.accounts.
    for (qsizetype index = 0; index < options.accounts.size(); ++index) {
        const QString& name = options.accounts[index];
        const credentials::PasswordOrigin origin =
            fromCredentials ? credentials::PasswordOrigin{.source = credentials::PasswordSource::CredentialFile,
                                                          .credentialName = options.credentialNames.value(name, name)}
                            : credentials::PasswordOrigin{.source = credentials::PasswordSource::Keyring,
                                                          .forum = options.sites.forum};
        accounts.push_back({name, std::move((*passwords)[index]), origin});
    }
    return accounts;
}

int showStatus()
{
    const std::optional<QString> directory = service::StatusFile::directory();
    if (!directory) {
        print(stderr, QStringLiteral("quellon-onlined: neither RUNTIME_DIRECTORY nor XDG_RUNTIME_DIR is set, so "
                                     "there is no status to read\n"));
        return platform::ExitServiceNotRunning;
    }
    const service::StatusReport report = service::readStatusFiles(*directory, QDateTime::currentDateTimeUtc());
    if (!report.problem.isEmpty())
        qCCritical(serviceLog).noquote() << report.problem;
    print(stdout, report.text);
    // Success only when at least one service is running, so scripts can test the exit status.
    return report.anyRunning ? platform::ExitNormal : platform::ExitServiceNotRunning;
}

}  // namespace

int main(int argc, char* argv[])
{
    // Made undumpable first, before any password is read or any child process runs.
    credentials::makeProcessUndumpable();
    service::limitMallocArenas();
    platform::installLogOutput();
    // The same binary serves as the keyring-reading child. That run ends here, before any Qt
    // application object exists.
    if (credentials::isKeyringReaderRun(argc, argv))
        return credentials::runKeyringReader(argc, argv);
    QCoreApplication application(argc, argv);

    // Built after QCoreApplication exists, so arguments() sees the command line.
    const startup::StartOptions options =
        startup::readStartOptions(QCoreApplication::arguments(), startup::configurationFilePath(),
                                  config::Sites::builtIn(), startup::ProgramKind::Service);
    // Both outputs are printed before the exit status is checked, so help or usage text still
    // appears when the program ends here.
    print(stdout, options.standardOutput);
    platform::printError(options.standardError);
    if (options.exitStatus)
        return *options.exitStatus;
    platform::setLogVerbosity(options.verbosity);
    // The status is shown without touching certificates or passwords.
    if (options.task == startup::StartOptions::Task::ShowStatus)
        return showStatus();
    qCInfo(serviceLog).noquote() << "addresses:" << options.sitesOrigin;
    // A certificate file that cannot be trusted ends the run as a usage error.
    if (const std::optional<QString> problem = browser::trustExtraCertificates(options.caFile, qgetenv("SSL_CERT_FILE"))) {
        qCCritical(serviceLog).noquote() << *problem;
        return platform::ExitUsage;
    }

    int status = 0;
    std::optional<std::vector<session::Account>> accounts = readAccounts(options, &status);
    if (!accounts)
        return status;
    // A check runs with the first account only.
    if (options.task == startup::StartOptions::Task::Check)
        return check::runCheckCommand(config::Settings::forSites(options.sites, options.profile),
                                      std::move(accounts->front()), stdout, options.checkRefusal);

    // Stops are taken from here on; one that comes during the start-up
    // check ends the service before any account has started.
    platform::StopSignals stopSignals;
    service::SystemdNotifier notifier;
    platform::CorePlatform platform;
    const config::Settings settings = config::Settings::forSites(options.sites, options.profile);
    maker::StartupCheck startupCheck(platform, settings, browser::ProxySettings::Environment);

    // This may stay null, either because open refuses or because no folder is known. Every status
    // write below then does nothing.
    std::unique_ptr<service::StatusFile> statusFile;
    if (const std::optional<QString> directory = service::StatusFile::directory())
        statusFile = service::StatusFile::open(*directory, options.sites.forum);
    else
        qCWarning(serviceLog) << "neither RUNTIME_DIRECTORY nor XDG_RUNTIME_DIR is set: --status will not see this service";
    // The report reaches systemd's status line, the status file and readiness through these
    // callbacks. They hold references to locals that outlive the event loop.
    service::ServiceReport report(options.accounts,
                                  {.summary = [&notifier](const QString& line) { notifier.status(line); },
                                   .accounts =
                                       [&statusFile](const std::vector<service::AccountStatus>& all) {
                                           if (statusFile)
                                               statusFile->write(all);
                                       },
                                   .ready = [&notifier] { notifier.ready(); }});

    service::Service service(settings, std::move(*accounts));
    QObject::connect(&service, &service::Service::accountStatusChanged, &service,
                     [&report](const service::AccountStatus& changed) { report.update(changed); });
    // Set by a stop and read by the start-up check's callback.
    bool stopReceived = false;
    QObject::connect(&stopSignals, &platform::StopSignals::received, &service,
                     [&service, &notifier, &stopReceived](const QString& name) {
                         qCInfo(serviceLog).noquote() << name << "received";
                         stopReceived = true;
                         notifier.stopping();
                         service.stop();
                     });
    // The service's own exit status becomes the program's exit status.
    QObject::connect(&service, &service::Service::finished, &application, [](int exitStatus) {
        QCoreApplication::exit(exitStatus);
    });
    // A check that passes in the same turn as a stop starts nothing.
    startupCheck.run([&service, &stopReceived] {
        if (!stopReceived)
            service.start();
    });
    // Returns when the service finishes, with its exit status.
    return QCoreApplication::exec();
}
