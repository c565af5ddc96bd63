// The command line and the configuration file: which addresses a start runs
// with, and which starts end at once with what printed.
#include "startup/StartOptions.h"
#include "platform/ExitStatus.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

namespace {

const config::Sites BuiltIn{.forum = QStringLiteral("http://127.0.0.1:8780"),
                              .maker = QStringLiteral("http://127.0.0.1:8781")};

struct StartCase {
    const char* name;
    QStringList options;             // after the program's name
    std::optional<QByteArray> file;  // the configuration file's content; none: no file
    std::optional<int> exitStatus;   // none: the program runs
    QString forum;                   // the sites it runs with
    QString maker;
    QString printed;  // a part of stdout (ExitNormal) or stderr (ExitUsage)
    bool withUsage = false;  // ExitUsage: the usage follows the problem (a mistake in the options' words)
};

const StartCase StartCases[] = {
    // Built in, file, command line: each address from the first that gives it.
    {"NothingGivenRunsWithTheBuiltInSites", {}, std::nullopt, std::nullopt, BuiltIn.forum, BuiltIn.maker, {}},
    {"AnEmptyFileSetsNothing", {}, QByteArray(), std::nullopt, BuiltIn.forum, BuiltIn.maker, {}},
    {"TheFileOverridesTheBuiltInSites",
     {},
     QByteArray("[General]\nforum=https://bbs.example.org\nmaker=http://maker.example.org:8080\n"),
     std::nullopt,
     QStringLiteral("https://bbs.example.org"),
     QStringLiteral("http://maker.example.org:8080"),
     {}},
    {"KeysOutsideASectionCountAsGeneral",
     {},
     QByteArray("forum=https://bbs.example.org\n"),
     std::nullopt,
     QStringLiteral("https://bbs.example.org"),
     BuiltIn.maker,
     {}},
    {"TheCommandLineOverridesTheFileAddressByAddress",
     {QStringLiteral("--forum"), QStringLiteral("https://cli.example.org")},
     QByteArray("forum=https://file.example.org\nmaker=https://maker.example.org\n"),
     std::nullopt,
     QStringLiteral("https://cli.example.org"),
     QStringLiteral("https://maker.example.org"),
     {}},
    {"TheCommandLineAloneOverridesBoth",
     {QStringLiteral("--maker=https://m.example.org"), QStringLiteral("--forum=http://f.example.org:81")},
     std::nullopt,
     std::nullopt,
     QStringLiteral("http://f.example.org:81"),
     QStringLiteral("https://m.example.org"),
     {}},
    {"AnUnknownKeyIsIgnored",
     {},
     QByteArray("forom=https://typo.example.org\n"),
     std::nullopt,
     BuiltIn.forum,
     BuiltIn.maker,
     {}},

    // Addresses are written the way the browser writes the forum's links.
    {"ADefaultPortAndTrailingSlashesGo",
     {QStringLiteral("--forum"), QStringLiteral("HTTPS://BBS.Example.ORG:443//"), QStringLiteral("--maker"),
      QStringLiteral("http://maker.example.org:80/")},
     std::nullopt,
     std::nullopt,
     QStringLiteral("https://bbs.example.org"),
     QStringLiteral("http://maker.example.org"),
     {}},
    {"APathStaysAndIsEncoded",
     {QStringLiteral("--forum"), QStringLiteral(" https://example.org/我的bbs/ ")},
     std::nullopt,
     std::nullopt,
     QStringLiteral("https://example.org/%E6%88%91%E7%9A%84bbs"),
     BuiltIn.maker,
     {}},
    {"AnInternationalHostIsWrittenInAscii",
     {QStringLiteral("--forum"), QStringLiteral("http://论坛.example")},
     std::nullopt,
     std::nullopt,
     QStringLiteral("http://xn--kfsr23j.example"),
     BuiltIn.maker,
     {}},

    // --help and --version end the start before the file is read.
    {"HelpListsTheOptions",
     {QStringLiteral("--help")},
     QByteArray("forum=not an address\n"),
     platform::ExitNormal,
     {},
     {},
     QStringLiteral("--forum <URL>")},
    {"VersionPrintsNameAndVersion",
     {QStringLiteral("--version")},
     std::nullopt,
     platform::ExitNormal,
     {},
     {},
     QStringLiteral("quellon-online 1.0.0\n")},

    // Mistakes end the start with the usage status and say where they are.
    {"AnUnknownOption",
     {QStringLiteral("--bogus")},
     std::nullopt,
     platform::ExitUsage,
     {},
     {},
     QStringLiteral("quellon-online: Unknown option 'bogus'.\n\nUsage:"),
     true},
    {"AnOptionWithoutItsValue",
     {QStringLiteral("--forum")},
     std::nullopt,
     platform::ExitUsage,
     {},
     {},
     QStringLiteral("Missing value after '--forum'."),
     true},
    {"AnArgumentThatIsNoOption",
     {QStringLiteral("https://bbs.example.org")},
     std::nullopt,
     platform::ExitUsage,
     {},
     {},
     QStringLiteral("Unexpected argument 'https://bbs.example.org'."),
     true},
    {"AnotherScheme",
     {QStringLiteral("--forum"), QStringLiteral("ftp://bbs.example.org")},
     std::nullopt,
     platform::ExitUsage,
     {},
     {},
     QStringLiteral("--forum: 'ftp://bbs.example.org': not an http:// or https:// address")},
    {"AHostWithoutScheme",
     {QStringLiteral("--maker"), QStringLiteral("maker.example.org")},
     std::nullopt,
     platform::ExitUsage,
     {},
     {},
     QStringLiteral("--maker: 'maker.example.org': not an http:// or https:// address")},
    {"AnEmptyValue",
     {QStringLiteral("--forum=")},
     std::nullopt,
     platform::ExitUsage,
     {},
     {},
     QStringLiteral("--forum: '': not an address")},
    {"NoHost",
     {QStringLiteral("--forum"), QStringLiteral("https:///logging.php")},
     std::nullopt,
     platform::ExitUsage,
     {},
     {},
     QStringLiteral("': no host")},
    {"APasswordInTheAddress",
     {QStringLiteral("--forum"), QStringLiteral("https://member:secret@bbs.example.org")},
     std::nullopt,
     platform::ExitUsage,
     {},
     {},
     QStringLiteral("a user name or password does not belong in the address")},
    {"AQuery",
     {QStringLiteral("--forum"), QStringLiteral("https://bbs.example.org/?x=1")},
     std::nullopt,
     platform::ExitUsage,
     {},
     {},
     QStringLiteral("a query (?) or fragment (#) does not belong in the address")},
    {"ABadPort",
     {QStringLiteral("--forum"), QStringLiteral("https://bbs.example.org:99999")},
     std::nullopt,
     platform::ExitUsage,
     {},
     {},
     QStringLiteral("'https://bbs.example.org:99999': not an address")},
    {"ControlCharactersAreNotPrinted",
     {QStringLiteral("--forum"), QStringLiteral("\x1b]0;owned\x07")},
     std::nullopt,
     platform::ExitUsage,
     {},
     {},
     QStringLiteral("--forum: '\uFFFD]0;owned\uFFFD': not")},
    {"AMalformedAddressInTheFileNamesTheFile",
     {},
     QByteArray("maker=gopher://maker.example.org\n"),
     platform::ExitUsage,
     {},
     {},
     QStringLiteral("maker in %CONF%: 'gopher://maker.example.org': not an http:// or https:// address")},
    {"AMalformedFileAddressIsRefusedEvenWhenTheCommandLineOverridesIt",
     {QStringLiteral("--forum"), QStringLiteral("https://bbs.example.org")},
     QByteArray("forum=bbs\n"),
     platform::ExitUsage,
     {},
     {},
     QStringLiteral("forum in %CONF%: 'bbs': not an http:// or https:// address")},
    {"AListInTheFile",
     {},
     QByteArray("forum=https://a.example.org,https://b.example.org\n"),
     platform::ExitUsage,
     {},
     {},
     QStringLiteral("forum in %CONF%: 'https://a.example.org,https://b.example.org': not one address")},
    {"AnotherTypeInTheFile",
     {},
     QByteArray("forum=@ByteArray(https://a.example.org)\n"),
     platform::ExitUsage,
     {},
     {},
     QStringLiteral("forum in %CONF%: 'https://a.example.org': not one address")},
    {"AnOversizedFile",
     {},
     QByteArray(70000, '#'),
     platform::ExitUsage,
     {},
     {},
     QStringLiteral("configuration file %CONF% is larger than 65536 bytes")},
};

void PrintTo(const StartCase& given, std::ostream* out)
{
    *out << given.name;
}

class StartOptionsTest : public ::testing::TestWithParam<StartCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(directory.isValid());
        configurationFile = directory.filePath(QStringLiteral("quellon-online/quellon-online.conf"));
        if (const std::optional<QByteArray>& content = GetParam().file) {
            ASSERT_TRUE(QDir(directory.path()).mkpath(QStringLiteral("quellon-online")));
            QFile file(configurationFile);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(*content);
        }
    }

    startup::StartOptions read()
    {
        return startup::readStartOptions(QStringList{QStringLiteral("quellon-online")} + GetParam().options,
                                     configurationFile, BuiltIn);
    }

    QTemporaryDir directory;
    QString configurationFile;
};

}  // namespace

TEST_P(StartOptionsTest, RunsWithTheRightSitesOrEndsWithTheRightStatusAndText)
{
    const StartCase& given = GetParam();
    const startup::StartOptions options = read();

    EXPECT_EQ(options.exitStatus, given.exitStatus);
    if (!given.exitStatus) {
        EXPECT_EQ(options.sites.forum.toStdString(), given.forum.toStdString());
        EXPECT_EQ(options.sites.maker.toStdString(), given.maker.toStdString());
        EXPECT_TRUE(options.standardOutput.isEmpty());
        EXPECT_TRUE(options.standardError.isEmpty());
        return;
    }
    const QString expected = QString(given.printed).replace(QStringLiteral("%CONF%"), configurationFile);
    const QString& printed = *given.exitStatus == platform::ExitNormal ? options.standardOutput : options.standardError;
    EXPECT_TRUE(printed.contains(expected)) << printed.toStdString();
    if (*given.exitStatus == platform::ExitUsage) {
        EXPECT_TRUE(printed.startsWith(QStringLiteral("quellon-online: "))) << printed.toStdString();
        EXPECT_EQ(printed.contains(QStringLiteral("--maker <URL>")), given.withUsage) << printed.toStdString();
        if (!given.withUsage) {
            EXPECT_EQ(printed.count(QLatin1Char('\n')), 1) << "a value's problem alone: " << printed.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Start, StartOptionsTest, ::testing::ValuesIn(StartCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// The keyring and account options: what a start is asked to do, or why it
// is refused (always with the usage status).
struct AccountCase {
    const char* name;
    startup::ProgramKind kind;
    QStringList options;
    startup::StartOptions::Task task;  // when accepted
    QString passwordAccount;
    std::optional<QString> loginAccount;
    QStringList accounts;
    QString refusal;  // a part of the problem printed; empty: accepted
    QHash<QString, QString> credentialNames = {};
};

void PrintTo(const AccountCase& given, std::ostream* out)
{
    *out << given.name;
}

using Task = startup::StartOptions::Task;
constexpr auto Window = startup::ProgramKind::Window;
constexpr auto Service = startup::ProgramKind::Service;
const QString Alice = QStringLiteral("alice");
const QString Bob = QStringLiteral("bob");
const QString OnTheCommandLine = QStringLiteral("A password is never taken on the command line");

const AccountCase AccountCases[] = {
    {"LoginAccepted", Window, {QStringLiteral("--login"), Alice}, Task::Run, {}, Alice, {}, {}},
    {"StorePasswordAccepted", Window, {QStringLiteral("--store-password=alice")}, Task::StorePassword, Alice,
     std::nullopt, {}, {}},
    {"ForgetPasswordAcceptedWithAForum",
     Window,
     {QStringLiteral("--forget-password"), QStringLiteral("测试会员"), QStringLiteral("--forum"),
      QStringLiteral("https://bbs.example.org")},
     Task::ForgetPassword,
     QStringLiteral("测试会员"),
     std::nullopt,
     {},
     {}},
    {"APasswordOption", Window, {QStringLiteral("--login"), Alice, QStringLiteral("--password"), QStringLiteral("pw")},
     Task::Run, {}, std::nullopt, {}, OnTheCommandLine},
    {"APasswordOptionWithItsValue", Window, {QStringLiteral("--password=pw")}, Task::Run, {}, std::nullopt, {},
     OnTheCommandLine},
    {"AShortPasswordOption", Window, {QStringLiteral("-p"), QStringLiteral("pw")}, Task::Run, {}, std::nullopt, {},
     OnTheCommandLine},
    {"APassOption", Service, {QStringLiteral("--account"), Alice, QStringLiteral("--pass=pw")}, Task::Run, {},
     std::nullopt, {}, OnTheCommandLine},
    {"LoginWithStorePassword",
     Window,
     {QStringLiteral("--login"), Alice, QStringLiteral("--store-password"), Alice},
     Task::Run,
     {},
     std::nullopt,
     {},
     QStringLiteral("--login and --store-password cannot be used together.")},
    {"LoginTwice",
     Window,
     {QStringLiteral("--login"), Alice, QStringLiteral("--login"), Bob},
     Task::Run,
     {},
     std::nullopt,
     {},
     QStringLiteral("--login is given more than once.")},
    {"AnEmptyAccountName", Window, {QStringLiteral("--login=")}, Task::Run, {}, std::nullopt, {},
     QStringLiteral("--login needs an account name.")},
    {"AControlCharacterInTheAccountName",
     Window,
     {QStringLiteral("--forget-password"), QStringLiteral("ali\nce")},
     Task::Run,
     {},
     std::nullopt,
     {},
     QStringLiteral("--forget-password: an account name holds no control characters.")},
    {"ABidiOverrideInTheAccountName",
     Window,
     {QStringLiteral("--login"), QStringLiteral("ali\u202Ece")},
     Task::Run,
     {},
     std::nullopt,
     {},
     QStringLiteral("--login: an account name holds no control characters.")},
    {"ALoneSurrogateInTheAccountName",
     Window,
     {QStringLiteral("--login"), QStringLiteral("ali") + QChar(0xD840)},
     Task::Run,
     {},
     std::nullopt,
     {},
     QStringLiteral("--login: an account name holds no control characters.")},
    {"AnAccountNameOutsideTheBasicPlane", Window, {QStringLiteral("--login"), QStringLiteral("\U00020000会员")},
     Task::Run, {}, QStringLiteral("\U00020000会员"), {}, {}},
    {"OneHundredCharactersOutsideTheBasicPlane", Service,
     {QStringLiteral("--account"), QString(100, QChar(0xD840)).replace(QChar(0xD840), QStringLiteral("\U00020000"))},
     Task::Run, {}, std::nullopt,
     {QString(100, QChar(0xD840)).replace(QChar(0xD840), QStringLiteral("\U00020000"))}, {}},
    {"AnOverlongAccountName", Window, {QStringLiteral("--login"), QString(101, QLatin1Char('a'))}, Task::Run, {},
     std::nullopt, {}, QStringLiteral("--login: an account name has at most 100 characters.")},
    {"TheWindowTakesNoAccountOption", Window, {QStringLiteral("--account"), Alice}, Task::Run, {}, std::nullopt, {},
     QStringLiteral("Unknown option 'account'.")},

    {"CheckWithoutAnAccount", Window, {QStringLiteral("--check")}, Task::Check, {}, std::nullopt, {}, {}},
    {"CheckAnAccount", Window, {QStringLiteral("--check"), QStringLiteral("--login"), Alice}, Task::Check, {}, Alice,
     {}, {}},
    {"CheckWithStorePassword", Window, {QStringLiteral("--check"), QStringLiteral("--store-password"), Alice},
     Task::Run, {}, std::nullopt, {}, QStringLiteral("--check and --store-password cannot be used together.")},

    {"TwoAccountsInTheirOrder",
     Service,
     {QStringLiteral("--account"), Bob, QStringLiteral("--account=alice")},
     Task::Run,
     {},
     std::nullopt,
     {Bob, Alice},
     {}},
    {"AnAccountWithItsCredential",
     Service,
     {QStringLiteral("--account=测试会员=ceshi-member"), QStringLiteral("--account"), QStringLiteral("a=b=c")},
     Task::Run,
     {},
     std::nullopt,
     {QStringLiteral("测试会员"), QStringLiteral("a=b")},
     {},
     {{QStringLiteral("测试会员"), QStringLiteral("ceshi-member")}, {QStringLiteral("a=b"), QStringLiteral("c")}}},
    {"ACredentialNameSystemdRefuses",
     Service,
     {QStringLiteral("--account"), QStringLiteral("alice=爱丽丝")},
     Task::Run,
     {},
     std::nullopt,
     {},
     QStringLiteral("--account alice=爱丽丝: the credential name '爱丽丝' is not usable: a credential name holds only "
                    "ASCII letters, digits, '_', '-' and '.'.")},
    {"AnAccountNamedTwice",
     Service,
     {QStringLiteral("--account"), Alice, QStringLiteral("--account"), Alice},
     Task::Run,
     {},
     std::nullopt,
     {},
     QStringLiteral("--account 'alice' is given twice.")},
    {"NoAccount", Service, {}, Task::Run, {}, std::nullopt, {},
     QStringLiteral("Name at least one account with --account NAME.")},
    {"TheServiceChecksOneAccount", Service, {QStringLiteral("--check"), QStringLiteral("--account"), Alice},
     Task::Check, {}, std::nullopt, {Alice}, {}},
    {"TheServiceChecksNoTwoAccounts",
     Service,
     {QStringLiteral("--check"), QStringLiteral("--account"), Alice, QStringLiteral("--account"), Bob},
     Task::Run,
     {},
     std::nullopt,
     {},
     QStringLiteral("--check checks one account; name it with one --account NAME.")},
    {"CheckRefusalWithoutCheck", Service, {QStringLiteral("--check-refusal"), QStringLiteral("--account"), Alice},
     Task::Run, {}, std::nullopt, {}, QStringLiteral("--check-refusal goes with --check.")},
    {"TheServiceTakesNoLogin", Service, {QStringLiteral("--account"), Alice, QStringLiteral("--login"), Alice},
     Task::Run, {}, std::nullopt, {}, QStringLiteral("Unknown option 'login'.")},
};

class AccountOptionsTest : public ::testing::TestWithParam<AccountCase> {};

}  // namespace

TEST_P(AccountOptionsTest, CarriesTheTaskAndAccountsOrRefusesWithTheUsageStatus)
{
    const AccountCase& given = GetParam();
    QTemporaryDir directory;
    const QString program = startup::programName(given.kind);
    const startup::StartOptions options = startup::readStartOptions(
        QStringList{program} + given.options, directory.filePath(QStringLiteral("none.conf")), BuiltIn, given.kind);

    if (!given.refusal.isEmpty()) {
        EXPECT_EQ(options.exitStatus, platform::ExitUsage);
        EXPECT_TRUE(options.standardError.startsWith(program + QStringLiteral(": ") + given.refusal))
            << options.standardError.toStdString();
        return;
    }
    EXPECT_EQ(options.exitStatus, std::nullopt) << options.standardError.toStdString();
    EXPECT_EQ(options.task, given.task);
    EXPECT_EQ(options.passwordAccount, given.passwordAccount);
    EXPECT_EQ(options.loginAccount, given.loginAccount);
    EXPECT_EQ(options.accounts, given.accounts);
    EXPECT_EQ(options.credentialNames, given.credentialNames);
}

INSTANTIATE_TEST_SUITE_P(Accounts, AccountOptionsTest, ::testing::ValuesIn(AccountCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StartOptions, BothProgramsCarryTheCheckOfARefusal)
{
    QTemporaryDir directory;
    for (const auto& [kind, account] : {std::pair{Window, QStringLiteral("--login")}, std::pair{Service, QStringLiteral("--account")}}) {
        const QString none = directory.filePath(QStringLiteral("none.conf"));
        const QStringList check{startup::programName(kind), QStringLiteral("--check"), account, Alice};
        EXPECT_FALSE(startup::readStartOptions(check, none, BuiltIn, kind).checkRefusal);
        const startup::StartOptions options =
            startup::readStartOptions(check + QStringList{QStringLiteral("--check-refusal")}, none, BuiltIn, kind);
        EXPECT_EQ(options.exitStatus, std::nullopt) << options.standardError.toStdString();
        EXPECT_TRUE(options.checkRefusal);
    }
}

TEST(StartOptions, AConfigurationFileIsOnlyRead)
{
    QTemporaryDir directory;
    const QString missing = directory.filePath(QStringLiteral("quellon-online/quellon-online.conf"));
    startup::readStartOptions({QStringLiteral("quellon-online")}, missing, BuiltIn);
    EXPECT_FALSE(QFileInfo::exists(directory.filePath(QStringLiteral("quellon-online"))))
        << "reading a missing file made its directory";

    ASSERT_TRUE(QDir(directory.path()).mkpath(QStringLiteral("quellon-online")));
    QFile file(missing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray content("; mine\nforum = https://bbs.example.org\n");
    file.write(content);
    file.close();
    startup::readStartOptions({QStringLiteral("quellon-online")}, missing, BuiltIn);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), content);
    EXPECT_EQ(QDir(directory.filePath(QStringLiteral("quellon-online"))).entryList(QDir::Files),
              QStringList{QStringLiteral("quellon-online.conf")});
}

TEST(StartOptions, ADirectoryInPlaceOfTheFileIsRefused)
{
    QTemporaryDir directory;
    const startup::StartOptions options = startup::readStartOptions({QStringLiteral("quellon-online")}, directory.path(),
                                                            BuiltIn);
    EXPECT_EQ(options.exitStatus, platform::ExitUsage);
    EXPECT_TRUE(options.standardError.contains(QStringLiteral("is not a regular file")));
}

namespace {

startup::StartOptions serviceStart(const QStringList& options, const QString& configurationFile)
{
    return startup::readStartOptions(QStringList{QStringLiteral("quellon-onlined")} + options, configurationFile,
                                     BuiltIn, startup::ProgramKind::Service);
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

}  // namespace

TEST(StartOptions, VerbosityStatusAndVersionOptions)
{
    QTemporaryDir directory;
    const QString none = directory.filePath(QStringLiteral("none.conf"));
    const QStringList account{QStringLiteral("--account"), Alice};
    EXPECT_EQ(serviceStart(account + QStringList{QStringLiteral("-v")}, none).verbosity, platform::LogVerbosity::Verbose);
    EXPECT_EQ(serviceStart(account + QStringList{QStringLiteral("--verbose")}, none).verbosity,
              platform::LogVerbosity::Verbose);
    EXPECT_EQ(serviceStart(account + QStringList{QStringLiteral("-q")}, none).verbosity, platform::LogVerbosity::Quiet);
    EXPECT_EQ(serviceStart(account, none).verbosity, platform::LogVerbosity::Normal);
    EXPECT_EQ(serviceStart(account + QStringList{QStringLiteral("-q"), QStringLiteral("-v")}, none).exitStatus,
              platform::ExitUsage);
    EXPECT_EQ(serviceStart({QStringLiteral("--status")}, none).task, Task::ShowStatus) << "--status needs no account";
    EXPECT_EQ(serviceStart({QStringLiteral("--version")}, none).standardOutput, QStringLiteral("quellon-onlined 1.0.0\n"));
    EXPECT_TRUE(serviceStart({QStringLiteral("--help")}, none).standardOutput.contains(QStringLiteral("$CREDENTIALS_DIRECTORY")))
        << "the one way a box without a desktop works";
}

TEST(StartOptions, TheCaFileIsFoundBesideTheConfigurationFile)
{
    QTemporaryDir directory;
    const QString configuration = directory.filePath(QStringLiteral("quellon-online.conf"));
    writeFile(configuration, "ca-file=certificates/forum-ca.pem\n");
    EXPECT_EQ(serviceStart({QStringLiteral("--account"), Alice}, configuration).caFile,
              directory.filePath(QStringLiteral("certificates/forum-ca.pem")));
    writeFile(configuration, "ca-file=/etc/ssl/forum-ca.pem\n");
    EXPECT_EQ(serviceStart({QStringLiteral("--account"), Alice}, configuration).caFile,
              QStringLiteral("/etc/ssl/forum-ca.pem"));
}

TEST(StartOptions, AnAccountsFileNamesOneAccountALine)
{
    QTemporaryDir directory;
    const QString none = directory.filePath(QStringLiteral("none.conf"));
    const QString list = directory.filePath(QStringLiteral("box.accounts"));
    writeFile(list, "# the box's members\nalice\n\n  测试会员  \r\n李 四\tli-si\n");
    const startup::StartOptions fromFile = serviceStart({QStringLiteral("--accounts-file"), list}, none);
    EXPECT_EQ(fromFile.accounts, QStringList({Alice, QStringLiteral("测试会员"), QStringLiteral("李 四")}));
    EXPECT_EQ(fromFile.credentialNames, (QHash<QString, QString>{{QStringLiteral("李 四"), QStringLiteral("li-si")}}));
    writeFile(list, "# the box's members\nalice\n\n  测试会员  \r\n");
    EXPECT_EQ(serviceStart({QStringLiteral("--account"), Bob, QStringLiteral("--accounts-file"), list}, none).accounts,
              QStringList({Bob, Alice, QStringLiteral("测试会员")}));

    struct Refusal {
        QByteArray content;
        QStringList options;
        const char* problem;
    };
    const Refusal refusals[] = {
        {"alice\nalice\n", {}, "--account 'alice' is given twice."},
        {"alice\n", {QStringLiteral("--account"), Alice}, "--account 'alice' is given twice."},
        {"# nobody\n", {}, "Name at least one account with --account NAME."},
        {"\xff\n", {}, "--accounts-file: %1 is not UTF-8 text"},
        {"alice\n李 四\n", {},
         "--accounts-file: %1, line 2: '四' cannot name a credential: a credential name holds only ASCII letters, "
         "digits, '_', '-' and '.'"},
    };
    for (const Refusal& refusal : refusals) {
        writeFile(list, refusal.content);
        const startup::StartOptions options =
            serviceStart(refusal.options + QStringList{QStringLiteral("--accounts-file"), list}, none);
        EXPECT_EQ(options.exitStatus, platform::ExitUsage) << refusal.content.constData();
        EXPECT_TRUE(options.standardError.startsWith(QStringLiteral("quellon-onlined: ")
                                                     + QString::fromUtf8(refusal.problem).arg(list)))
            << options.standardError.toStdString();
    }
    const startup::StartOptions missing =
        serviceStart({QStringLiteral("--accounts-file"), directory.filePath(QStringLiteral("gone.accounts"))}, none);
    EXPECT_EQ(missing.exitStatus, platform::ExitUsage);
    EXPECT_TRUE(missing.standardError.contains(QStringLiteral("gone.accounts cannot be read")))
        << missing.standardError.toStdString();
}
