#include "check/CheckCommand.h"
#include "credentials/KeychainPasswordStore.h"
#include "credentials/PasswordCommands.h"
#include "maker/StartupCheck.h"
#include "platform/CorePlatform.h"
#include "platform/LogLines.h"
#include "platform/Settings.h"
#include "platform/StopSignals.h"
#include "service/AccountLogTag.h"
#include "service/MallocArenas.h"
#include "service/Service.h"
#include "service/ServiceLog.h"
#include "startup/ConfigurationFile.h"
#include "startup/StartOptions.h"

#include <QCoreApplication>

#include <cstdio>
#include <optional>

namespace {

void print(FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// Every account's password, from the keyring; nothing (after saying why)
// when one cannot be read, so no account starts with a missing password.
std::optional<std::vector<session::Account>> readPasswords(const startup::StartOptions& options, int* status)
{
    credentials::KeychainPasswordStore store(options.sites.forum);
    credentials::LoginPasswords read = credentials::readLoginPasswords(store, options.accounts, options.sites.forum);
    if (!read.passwords) {
        print(stderr, QStringLiteral("quellon-onlined: ") + read.failure.message + QLatin1Char('\n'));
        *status = read.failure.exitStatus;
        return std::nullopt;
    }
    std::vector<session::Account> accounts;
    for (qsizetype index = 0; index < options.accounts.size(); ++index)
        accounts.push_back({options.accounts[index], std::move((*read.passwords)[index])});
    return accounts;
}

}  // namespace

int main(int argc, char* argv[])
{
    service::limitMallocArenas();
    // One line per event on stderr (the journal, under systemd), with the
    // time it happened; lines from an account's thread carry its name.
    platform::useLogLinePattern();
    service::installAccountTaggedLogging();
    QCoreApplication application(argc, argv);

    const startup::StartOptions options =
        startup::readStartOptions(QCoreApplication::arguments(), startup::configurationFilePath(),
                                  platform::Sites::builtIn(), startup::ProgramKind::Service);
    print(stdout, options.standardOutput);
    print(stderr, options.standardError);
    if (options.exitStatus)
        return *options.exitStatus;
    qCInfo(serviceLog).noquote() << "addresses:" << options.sitesOrigin;

    int status = 0;
    std::optional<std::vector<session::Account>> accounts = readPasswords(options, &status);
    if (!accounts)
        return status;
    if (options.task == startup::StartOptions::Task::Check)
        return check::runCheckCommand(platform::Settings::forSites(options.sites, options.profile),
                                      std::move(accounts->front()), stdout);

    // Stops are taken from here on; one that comes during the start-up
    // check is handled once the accounts have started.
    platform::StopSignals stopSignals;
    platform::CorePlatform platform;
    const platform::Settings settings = platform::Settings::forSites(options.sites, options.profile);
    maker::StartupCheck(platform, settings).run();

    service::Service service(settings, std::move(*accounts));
    QObject::connect(&stopSignals, &platform::StopSignals::received, &service, [&service](const QString& name) {
        qCInfo(serviceLog).noquote() << name << "received";
        service.stop();
    });
    QObject::connect(&service, &service::Service::finished, &application, [](int exitStatus) {
        QCoreApplication::exit(exitStatus);
    });
    service.start();
    return QCoreApplication::exec();
}
