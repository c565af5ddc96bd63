/*
 * Parses the program's arguments with QCommandLineParser into a CommandLine: the help and version
 * switches and the forum and maker options, each taking a URL value. A parse error, a stray
 * positional argument, help and version are checked in that order, and the first that holds
 * decides the request; otherwise it stays Run. The help text is taken before parsing, and the
 * forum and maker values are read whatever the request turns out to be.
 */
#include "app/CommandLine.h"

#include "BuildConfig.h"

#include <QCommandLineParser>

namespace app {

namespace {

const QString ForumOption = QStringLiteral("forum");
const QString MakerOption = QStringLiteral("maker");

// An absent option gives nullopt, so an option given with an empty value stays distinct from one
// not given at all.
std::optional<QString> valueOf(const QCommandLineParser& parser, const QString& option)
{
    if (!parser.isSet(option))
        return std::nullopt;
    return parser.value(option);
}

}  // namespace

CommandLine readCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Keeps a forum member logged in, so the forum credits online time."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(QCommandLineOption(
        ForumOption, QStringLiteral("The forum's address (http or https, optionally with a port and a path)."),
        QStringLiteral("URL")));
    parser.addOption(QCommandLineOption(
        MakerOption, QStringLiteral("The maker's site checked at start-up (http or https)."), QStringLiteral("URL")));

    CommandLine result;
    // Taken before parse(), so an Invalid result carries the usage text to show after its problem.
    result.helpText = parser.helpText();
    if (!parser.parse(arguments)) {
        result.request = CommandLine::Request::Invalid;
        result.problem = parser.errorText();
    } else if (!parser.positionalArguments().isEmpty()) {
        result.request = CommandLine::Request::Invalid;
        result.problem = QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst());
    } else if (parser.isSet(help)) {
        result.request = CommandLine::Request::Help;
    } else if (parser.isSet(version)) {
        result.request = CommandLine::Request::Version;
    }
    // Read for every request; the caller decides whether they matter.
    result.forum = valueOf(parser, ForumOption);
    result.maker = valueOf(parser, MakerOption);
    return result;
}

QString versionLine()
{
    return QStringLiteral("quellon-online ") + QString::fromUtf16(buildconfig::Version);
}

}  // namespace app
