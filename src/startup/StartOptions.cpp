#include "startup/StartOptions.h"

#include "startup/CommandLine.h"
#include "startup/ConfigurationFile.h"
#include "startup/ForumProfileSection.h"
#include "startup/SiteAddress.h"
#include "startup/StartupLog.h"
#include "platform/ExitStatus.h"
#include "platform/PrintableText.h"

namespace startup {

namespace {

using platform::Expected;
using platform::failure;
using platform::printable;

// One address as given by one source, checked.
struct Given {
    std::optional<QString> value;
    QString source;  // "--forum", "forum in <file>"
};

// A mistake in the command line's words is followed by the usage; a value
// that cannot be used (an address, the configuration file) is named alone.
StartOptions usageError(ProgramKind kind, const QString& problem, const QString& helpText = {})
{
    StartOptions result;
    result.exitStatus = platform::ExitUsage;
    result.standardError = programName(kind) + QStringLiteral(": ") + printable(problem) + QLatin1Char('\n');
    if (!helpText.isEmpty())
        result.standardError += QLatin1Char('\n') + helpText;
    return result;
}

// An address picked for a site, and where it came from.
struct PickedSite {
    QString address;
    QString origin;  // "--forum", "forum in <file>", "built in"
};

// Picks the first given source of an address; every given one must be an
// address, whether it wins or not. Fails when one is not.
Expected<PickedSite, QString> pick(const Given& commandLine, const Given& file, const QString& builtIn)
{
    std::optional<PickedSite> chosen;
    for (const Given* given : {&commandLine, &file}) {
        if (!given->value)
            continue;
        const Expected<QString, QString> site = readSiteAddress(*given->value);
        if (!site)
            return failure(QStringLiteral("%1: '%2': %3").arg(given->source, printable(*given->value), site.error()));
        if (!chosen)
            chosen = PickedSite{*site, given->source};
    }
    return chosen.value_or(PickedSite{builtIn, QStringLiteral("built in")});
}

StartOptions::Task taskFor(CommandLine::Request request)
{
    switch (request) {
    case CommandLine::Request::Check:
        return StartOptions::Task::Check;
    case CommandLine::Request::StorePassword:
        return StartOptions::Task::StorePassword;
    case CommandLine::Request::ForgetPassword:
        return StartOptions::Task::ForgetPassword;
    case CommandLine::Request::Status:
        return StartOptions::Task::ShowStatus;
    case CommandLine::Request::Run:
    case CommandLine::Request::Help:
    case CommandLine::Request::Version:
        break;
    }
    return StartOptions::Task::Run;
}

// One line at start: a user whose forum does not answer as expected sees
// at once which of the profile's keys are their own.
void logProfile(const config::ForumProfile& profile, const QString& file)
{
    const QStringList differences = profileDifferences(profile);
    if (differences.isEmpty())
        qCInfo(startupLog).noquote() << "forum profile: the defaults";
    else
        qCInfo(startupLog).noquote() << "forum profile: from" << printable(file) << "these keys differ from the defaults:"
                                     << differences.join(QStringLiteral("; "));
}

}  // namespace

StartOptions readStartOptions(const QStringList& arguments, const QString& configurationFile,
                              const config::Sites& builtIn, ProgramKind kind)
{
    const Expected<CommandLine, CommandLineMistake> read = readCommandLine(arguments, kind);
    if (!read)
        return usageError(kind, read.error().problem, read.error().helpText);
    const CommandLine& commandLine = *read;
    switch (commandLine.request) {
    case CommandLine::Request::Help: {
        StartOptions result;
        result.exitStatus = platform::ExitNormal;
        result.standardOutput = commandLine.helpText;
        return result;
    }
    case CommandLine::Request::Version: {
        StartOptions result;
        result.exitStatus = platform::ExitNormal;
        result.standardOutput = versionLine(kind) + QLatin1Char('\n');
        return result;
    }
    case CommandLine::Request::Status: {
        StartOptions result;
        result.task = taskFor(commandLine.request);
        result.verbosity = commandLine.verbosity;
        return result;
    }
    case CommandLine::Request::Run:
    case CommandLine::Request::Check:
    case CommandLine::Request::StorePassword:
    case CommandLine::Request::ForgetPassword:
        break;
    }

    const QString fileRead = commandLine.configurationFile.value_or(configurationFile);
    const Expected<Configuration, QString> configuration = readConfigurationFile(
        fileRead, commandLine.configurationFile ? MissingFile::IsAProblem : MissingFile::SetsNothing);
    if (!configuration)
        return usageError(kind, configuration.error());
    const Configuration& file = *configuration;

    // Part of the log line that says where each address came from.
    const QString inFile = QStringLiteral(" in ") + printable(fileRead);
    const Expected<PickedSite, QString> forum = pick({commandLine.forum, QStringLiteral("--forum")},
                                                     {file.forum, QStringLiteral("forum") + inFile}, builtIn.forum);
    if (!forum)
        return usageError(kind, forum.error());
    const Expected<PickedSite, QString> maker = pick({commandLine.maker, QStringLiteral("--maker")},
                                                     {file.maker, QStringLiteral("maker") + inFile}, builtIn.maker);
    if (!maker)
        return usageError(kind, maker.error());
    StartOptions result;
    result.sites.forum = forum->address;
    result.sites.maker = maker->address;
    result.task = taskFor(commandLine.request);
    result.profile = file.profile;
    result.passwordAccount = commandLine.passwordAccount;
    result.loginAccount = commandLine.loginAccount;
    result.checkRefusal = commandLine.checkRefusal;
    result.accounts = commandLine.accounts;
    result.credentialNames = commandLine.credentialNames;
    result.caFile = file.caFile.value_or(QString());
    result.verbosity = commandLine.verbosity;
    result.sitesOrigin = QStringLiteral("forum %1 (%2), maker %3 (%4)")
                             .arg(result.sites.forum, forum->origin, result.sites.maker, maker->origin);
    // Logged before the caller sets the verbosity, so -q is honoured here.
    const bool runs = result.task == StartOptions::Task::Run || result.task == StartOptions::Task::Check;
    if (runs && result.verbosity != platform::LogVerbosity::Quiet)
        logProfile(result.profile, fileRead);
    return result;
}

}  // namespace startup
