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

// Picks the first given source of an address; every given one must be an
// address, whether it wins or not. Sets *problem when one is not.
QString pick(const Given& commandLine, const Given& file, const QString& builtIn, QString* origin, QString* problem)
{
    QString chosen;
    for (const Given* given : {&commandLine, &file}) {
        if (!given->value)
            continue;
        QString reason;
        const std::optional<QString> site = readSiteAddress(*given->value, &reason);
        if (!site) {
            *problem = QStringLiteral("%1: '%2': %3").arg(given->source, printable(*given->value), reason);
            return {};
        }
        if (chosen.isEmpty()) {
            chosen = *site;
            *origin = given->source;
        }
    }
    if (chosen.isEmpty()) {
        *origin = QStringLiteral("built in");
        return builtIn;
    }
    return chosen;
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
    case CommandLine::Request::Invalid:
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
    const CommandLine commandLine = readCommandLine(arguments, kind);
    switch (commandLine.request) {
    case CommandLine::Request::Invalid:
        return usageError(kind, commandLine.problem, commandLine.helpText);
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
    const Configuration file = readConfigurationFile(
        fileRead, commandLine.configurationFile ? MissingFile::IsAProblem : MissingFile::SetsNothing);
    if (!file.problem.isEmpty())
        return usageError(kind, file.problem);

    // Part of the log line that says where each address came from.
    const QString inFile = QStringLiteral(" in ") + printable(fileRead);
    QString problem;
    QString forumOrigin;
    QString makerOrigin;
    StartOptions result;
    result.sites.forum = pick({commandLine.forum, QStringLiteral("--forum")},
                              {file.forum, QStringLiteral("forum") + inFile}, builtIn.forum, &forumOrigin, &problem);
    if (problem.isEmpty())
        result.sites.maker = pick({commandLine.maker, QStringLiteral("--maker")},
                                  {file.maker, QStringLiteral("maker") + inFile}, builtIn.maker, &makerOrigin,
                                  &problem);
    if (!problem.isEmpty())
        return usageError(kind, problem);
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
                             .arg(result.sites.forum, forumOrigin, result.sites.maker, makerOrigin);
    // Logged before the caller sets the verbosity, so -q is honoured here.
    const bool runs = result.task == StartOptions::Task::Run || result.task == StartOptions::Task::Check;
    if (runs && result.verbosity != platform::LogVerbosity::Quiet)
        logProfile(result.profile, fileRead);
    return result;
}

}  // namespace startup
