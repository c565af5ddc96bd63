#include "check/CheckCommand.h"
#include "credentials/KeychainPasswordStore.h"
#include "credentials/PasswordCommands.h"
#include "maker/StartupCheck.h"
#include "platform/CorePlatform.h"
#include "platform/Settings.h"
#include "service/AccountLogTag.h"
#include "service/MallocArenas.h"
#include "service/Service.h"
#include "service/ServiceLog.h"
#include "service/StopSignals.h"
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
std::optional<std::vector<service::ServiceAccount>> readPasswords(const startup::StartOptions& options, int* status)
{
    credentials::KeychainPasswordStore store(options.sites.forum);
    std::vector<service::ServiceAccount> accounts;
    for (const QString& account : options.accounts) {
        credentials::LoginPassword read = credentials::readLoginPassword(store, account, options.sites.forum);
        if (!read.password) {
            print(stderr, QStringLiteral("quellon-onlined: ") + read.failure.message + QLatin1Char('\n'));
            *status = read.failure.exitStatus;
            return std::nullopt;
        }
        accounts.push_back({account, std::move(*read.password)});
    }
    return accounts;
}

}  // namespace

int main(int argc, char* argv[])
{
    service::limitMallocArenas();
    // One line per event on stderr (the journal, under systemd), with the
    // time it happened; lines from an account's thread carry its name.
    qSetMessagePattern(QStringLiteral("%{time yyyy-MM-dd hh:mm:ss.zzz} %{type} %{category}: %{message}"));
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
    std::optional<std::vector<service::ServiceAccount>> accounts = readPasswords(options, &status);
    if (!accounts)
        return status;
    if (options.task == startup::StartOptions::Task::Check) {
        service::ServiceAccount& checked = accounts->front();
        return check::runCheckCommand(platform::Settings::forSites(options.sites, options.profile),
                                      check::CheckAccount{checked.name, std::move(checked.password)}, stdout);
    }

    // Stops are taken from here on; one that comes during the start-up
    // check is handled once the accounts have started.
    service::StopSignals stopSignals;
    platform::CorePlatform platform;
    const platform::Settings settings = platform::Settings::forSites(options.sites, options.profile);
    maker::StartupCheck(platform, settings).run();

    service::Service service(settings, std::move(*accounts));
    QObject::connect(&stopSignals, &service::StopSignals::received, &service, [&service](const QString& name) {
        qCInfo(serviceLog).noquote() << name << "received";
        service.stop();
    });
    QObject::connect(&service, &service::Service::finished, &application, [](int exitStatus) {
        QCoreApplication::exit(exitStatus);
    });
    service.start();
    return QCoreApplication::exec();
}
