/*
 * Turns the program's arguments into a CommandLine for the window or the service. readCommandLine
 * adds the shared options and, through addOptions, those of the program kind, then refuses any
 * password-like argument before parsing. It picks one request (help, version, status, check, or
 * else a run), then the verbosity and the site options. Only for a run or a check does
 * readAccounts fill in the accounts, and for the window it may turn the request into storing or
 * forgetting a password. Every refusal becomes a CommandLineMistake that carries the usage text.
 */
#include "startup/CommandLine.h"

#include "BuildConfig.h"
#include "platform/PrintableText.h"
#include "startup/AccountsFile.h"
#include "credentials/CredentialName.h"

#include <QCommandLineParser>

namespace startup {

using platform::Expected;
using platform::failure;

namespace {

// Option names without their dashes; the messages put "--" in front of them.
const QString ForumOption = QStringLiteral("forum");
const QString MakerOption = QStringLiteral("maker");
const QString LoginOption = QStringLiteral("login");
const QString StorePasswordOption = QStringLiteral("store-password");
const QString ForgetPasswordOption = QStringLiteral("forget-password");
const QString AccountOption = QStringLiteral("account");
const QString StatusOption = QStringLiteral("status");
const QString AccountsFileOption = QStringLiteral("accounts-file");
const QString VerboseOption = QStringLiteral("verbose");
const QString QuietOption = QStringLiteral("quiet");
const QString ConfigOption = QStringLiteral("config");
const QString CheckOption = QStringLiteral("check");
const QString CheckRefusalOption = QStringLiteral("check-refusal");

// Longer names are no forum's account names, only pasted mistakes.
constexpr int MaxAccountNameLength = 100;

// Tells an option that is absent (nullopt) from one given with an empty value; given more than
// once, QCommandLineParser::value returns the last value.
std::optional<QString> valueOf(const QCommandLineParser& parser, const QString& option)
{
    if (!parser.isSet(option))
        return std::nullopt;
    return parser.value(option);
}

// A password typed after an option would stay readable for every user of the
// machine (ps, /proc): such options are refused by name, with the way to
// store one instead.
bool looksLikeAPasswordOption(const QString& argument)
{
    // "-p" matches only on its own, "--password" as a prefix (so "--password=x" too), and "--pass"
    // only when its value is joined with '='.
    return argument == QLatin1String("-p") || argument.startsWith(QLatin1String("--password"))
        || argument.startsWith(QLatin1String("--pass="));
}

// Whether the name can be an account's name, or why it cannot.
Expected<void, QString> checkAccountName(const QString& option, const QString& name)
{
    // The checks run in this order, so an empty name is reported as empty and not as unprintable.
    if (name.isEmpty())
        return failure(QStringLiteral("--%1 needs an account name.").arg(option));
    // The length is counted in code points: a character outside the Basic Multilingual Plane
    // counts once, though a QString holds it as two UTF-16 units.
    if (QStringView(name).toUcs4().size() > MaxAccountNameLength)
        return failure(
            QStringLiteral("--%1: an account name has at most %2 characters.").arg(option).arg(MaxAccountNameLength));
    if (!platform::isPrintableText(name))
        return failure(QStringLiteral("--%1: an account name holds no control characters.").arg(option));
    return {};
}

// Both kinds get --forum, --maker, --config, --check and --check-refusal, with the --check help
// worded for each kind; the service then adds its account options and --status, the window its
// keyring options.
void addOptions(QCommandLineParser& parser, ProgramKind kind)
{
    parser.addOption(QCommandLineOption(
        ForumOption, QStringLiteral("The forum's address (http or https, optionally with a port and a path)."),
        QStringLiteral("URL")));
    parser.addOption(QCommandLineOption(
        MakerOption, QStringLiteral("The maker's site checked at start-up (http or https)."), QStringLiteral("URL")));
    parser.addOption(QCommandLineOption(
        ConfigOption, QStringLiteral("Read this configuration file instead of the default one."), QStringLiteral("FILE")));
    parser.addOption(QCommandLineOption(
        CheckOption, kind == ProgramKind::Window
                         ? QStringLiteral("Check the forum against its profile without a window: load the login "
                                          "page and, with --login, log in once and out again; print one line per "
                                          "finding and exit.")
                         : QStringLiteral("Check the forum against its profile for the one --account: log in once "
                                          "and out again; print one line per finding and exit.")));
    parser.addOption(QCommandLineOption(
        CheckRefusalOption, QStringLiteral("With --check and an account: first send one login with a wrong password, "
                                           "to see how the forum refuses it (failure-phrases).")));
    // The early return keeps --login, --store-password and --forget-password out of the service's
    // parser, so the parse refuses them there as unknown options.
    if (kind == ProgramKind::Service) {
        parser.addOption(QCommandLineOption(
            AccountOption,
            QStringLiteral("Keep this account online with its password from the keyring, or under "
                           "$CREDENTIALS_DIRECTORY from the credential CREDENTIAL (by default NAME) (repeatable)."),
            QStringLiteral("NAME[=CREDENTIAL]")));
        parser.addOption(QCommandLineOption(
            AccountsFileOption,
            QStringLiteral("Keep the accounts this file names online, one per line (NAME or NAME CREDENTIAL)."),
            QStringLiteral("FILE")));
        parser.addOption(QCommandLineOption(
            StatusOption, QStringLiteral("Show the accounts of the service that is running, and exit (3: none runs).")));
        return;
    }
    parser.addOption(QCommandLineOption(
        LoginOption, QStringLiteral("Log this account in with its password from the keyring once the forum's login "
                                    "page has loaded."),
        QStringLiteral("ACCOUNT")));
    parser.addOption(QCommandLineOption(
        StorePasswordOption, QStringLiteral("Read the account's password (from the terminal without echo, or from "
                                            "standard input), store it in the keyring for the forum, and exit."),
        QStringLiteral("ACCOUNT")));
    parser.addOption(QCommandLineOption(
        ForgetPasswordOption, QStringLiteral("Remove the account's password for the forum from the keyring, and exit."),
        QStringLiteral("ACCOUNT")));
}

// The accounts and password requests, once the options parsed; fails when
// they do not fit together.
Expected<void, QString> readAccounts(const QCommandLineParser& parser, ProgramKind kind, CommandLine& result)
{
    // The service names accounts from any number of --account options and at most one accounts
    // file, checked together once all are gathered.
    if (kind == ProgramKind::Service) {
        QStringList named;
        for (const QString& value : parser.values(AccountOption)) {
            // NAME=CREDENTIAL: a credential name holds no '=', so the last one splits.
            const qsizetype equals = value.lastIndexOf(QLatin1Char('='));
            // Without '=', the value is the account alone and no credential is named for it; for
            // "a=b=c" the split gives account "a=b" and credential "c".
            if (equals < 0) {
                named.append(value);
                continue;
            }
            // "=box" leaves an empty account, which the name check below refuses.
            const QString account = value.left(equals);
            const QString credential = value.mid(equals + 1);
            // The credential is checked here, while the account's name waits for the loop below.
            if (const Expected<void, QString> named = credentials::checkCredentialName(credential); !named)
                return failure(QStringLiteral("--%1 %2: the credential name '%3' is not usable: %4.")
                                   .arg(AccountOption, value, credential, named.error()));
            named.append(account);
            result.credentialNames.insert(account, credential);
        }
        if (parser.values(AccountsFileOption).size() > 1)
            return failure(QStringLiteral("--%1 is given more than once.").arg(AccountsFileOption));
        if (parser.isSet(AccountsFileOption)) {
            const Expected<AccountsFile, QString> file = readAccountsFile(parser.value(AccountsFileOption));
            if (!file)
                return failure(file.error());
            // The file's accounts come after those of --account, and its credential names replace
            // any given by --account for the same account.
            named += file->accounts;
            result.credentialNames.insert(file->credentialNames);
        }
        // Every account, from options and file alike, is checked for a usable name and a repeat,
        // and kept in the order given.
        for (const QString& account : named) {
            if (const Expected<void, QString> usable = checkAccountName(AccountOption, account); !usable)
                return failure(usable.error());
            if (result.accounts.contains(account))
                return failure(QStringLiteral("--account '%1' is given twice.").arg(account));
            result.accounts.append(account);
        }
        if (result.accounts.isEmpty())
            return failure(QStringLiteral("Name at least one account with --account NAME."));
        // A check of the service works on exactly one account: none is refused above, two or more
        // here.
        if (result.request == CommandLine::Request::Check && result.accounts.size() > 1)
            return failure(QStringLiteral("--check checks one account; name it with one --account NAME."));
        return {};
    }
    // The window takes at most one of its three account options; chosen holds the first one set,
    // in the order of this list.
    const QString* chosen = nullptr;
    for (const QString* option : {&LoginOption, &StorePasswordOption, &ForgetPasswordOption}) {
        if (!parser.isSet(*option))
            continue;
        // With --store-password and --forget-password both set, the message reads
        // "--store-password and --forget-password cannot be used together."
        if (chosen)
            return failure(QStringLiteral("--%1 and --%2 cannot be used together.").arg(*chosen, *option));
        // A second use is refused even when it names the same account.
        if (parser.values(*option).size() > 1)
            return failure(QStringLiteral("--%1 is given more than once.").arg(*option));
        chosen = option;
        const QString account = parser.value(*option);
        if (const Expected<void, QString> usable = checkAccountName(*option, account); !usable)
            return failure(usable.error());
        // The options are told apart by their addresses, since the loop walks pointers to the
        // namespace's constants.
        if (option == &LoginOption) {
            result.loginAccount = account;
        } else if (result.request == CommandLine::Request::Check) {
            return failure(QStringLiteral("--check and --%1 cannot be used together.").arg(*option));
        } else {
            result.passwordAccount = account;
            // The request was Run when this function was called, and becomes the keyring action.
            result.request = option == &StorePasswordOption ? CommandLine::Request::StorePassword
                                                            : CommandLine::Request::ForgetPassword;
        }
    }
    return {};
}

}  // namespace

Expected<CommandLine, CommandLineMistake> readCommandLine(const QStringList& arguments, ProgramKind kind)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(kind == ProgramKind::Window
                                         ? QStringLiteral("Keeps a forum member logged in, so the forum credits online time.")
                                         : QStringLiteral("Keeps forum members logged in without a window, so the forum "
                                                          "credits online time.\n"
                                                          "Each account's password comes from the keyring "
                                                          "(quellon-online --store-password ACCOUNT)\n"
                                                          "or, on a box without a desktop, from its credential (by "
                                                          "default named as the account) in\n"
                                                          "$CREDENTIALS_DIRECTORY, where systemd puts a unit's "
                                                          "LoadCredentialEncrypted=CREDENTIAL:FILE."));
    // -h and --help, like --version, are the same for both kinds.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Show the version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(QCommandLineOption({QStringLiteral("v"), VerboseOption},
                                        QStringLiteral("Log debug lines too.")));
    parser.addOption(QCommandLineOption({QStringLiteral("q"), QuietOption},
                                        QStringLiteral("Log warnings and errors only.")));
    addOptions(parser, kind);

    CommandLine result;
    // Taken after every option is added and before parsing, so each refusal below prints the full
    // usage.
    result.helpText = parser.helpText();
    const auto mistake = [&result](const QString& problem) {
        return failure(CommandLineMistake{problem, result.helpText});
    };
    // The raw arguments are scanned, apart from the program's name, before parse() can refuse them
    // as unknown, so the message says where a password goes instead; a value given to another
    // option (such as "--forum -p") is refused too.
    for (const QString& argument : arguments.mid(1)) {
        if (looksLikeAPasswordOption(argument))
            return mistake(QStringLiteral("A password is never taken on the command line, where every user of "
                                          "the machine can read it; store it with quellon-online "
                                          "--store-password ACCOUNT."));
    }
    // parse() fails on an unknown option or a missing value, and errorText() says which.
    if (!parser.parse(arguments))
        return mistake(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return mistake(QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst()));
    // The first request set wins: help, then version, then status (service only), then check; with
    // none, the request stays Run.
    if (parser.isSet(help))
        result.request = CommandLine::Request::Help;
    else if (parser.isSet(version))
        result.request = CommandLine::Request::Version;
    else if (kind == ProgramKind::Service && parser.isSet(StatusOption))
        result.request = CommandLine::Request::Status;
    else if (parser.isSet(CheckOption))
        result.request = CommandLine::Request::Check;
    // Any request other than Check refuses --check-refusal, so "--help --check-refusal" is refused
    // too.
    if (parser.isSet(CheckRefusalOption) && result.request != CommandLine::Request::Check)
        return mistake(QStringLiteral("--check-refusal goes with --check."));
    result.checkRefusal = parser.isSet(CheckRefusalOption);
    if (parser.isSet(VerboseOption) && parser.isSet(QuietOption))
        return mistake(QStringLiteral("--verbose and --quiet cannot be used together."));
    // With neither option, the verbosity stays Normal.
    if (parser.isSet(VerboseOption))
        result.verbosity = platform::LogVerbosity::Verbose;
    else if (parser.isSet(QuietOption))
        result.verbosity = platform::LogVerbosity::Quiet;
    // Kept as given; the caller checks the addresses and the file.
    result.forum = valueOf(parser, ForumOption);
    result.maker = valueOf(parser, MakerOption);
    result.configurationFile = valueOf(parser, ConfigOption);
    // For help, version and status the account options are not read, so their conflicts are never
    // reported.
    if (result.request == CommandLine::Request::Run || result.request == CommandLine::Request::Check) {
        if (const Expected<void, QString> accounts = readAccounts(parser, kind, result); !accounts)
            return mistake(accounts.error());
    }
    return result;
}

QString programName(ProgramKind kind)
{
    // The window's program is named without the final "d", the service's with it.
    return kind == ProgramKind::Window ? QStringLiteral("quellon-online") : QStringLiteral("quellon-onlined");
}

QString versionLine(ProgramKind kind)
{
    // The version is held as UTF-16 in buildconfig::Version and is read with fromUtf16.
    return programName(kind) + QLatin1Char(' ') + QString::fromUtf16(buildconfig::Version);
}

}  // namespace startup
