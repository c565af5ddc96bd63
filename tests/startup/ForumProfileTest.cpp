// The forum profile in the configuration file's [forum] section: what each
// key makes of the profile, which values stop the start, and what the log
// says about it.
#include "startup/StartOptions.h"
#include "platform/ExitStatus.h"
#include "platform/PrintableText.h"

#include "CapturedLog.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

// Built-in sites passed to every start; only the --config test below looks at the sites read from
// a file.
const config::Sites BuiltIn{.forum = QStringLiteral("http://127.0.0.1:8780"),
                              .maker = QStringLiteral("http://127.0.0.1:8781")};

using Profile = config::ForumProfile;

struct ProfileCase {
    // Test name suffix and the name printed for a failing row.
    const char* name;
    QByteArray file;                        // the configuration file's content
    std::function<void(Profile&)> expected;  // how the profile differs from the defaults
    QString refusal;                         // a part of the problem printed; empty: accepted
};

// Prints a failing row by its name.
void PrintTo(const ProfileCase& given, std::ostream* out)
{
    *out << given.name;
}

// No change: the expected profile is the default one.
const auto Defaults = [](Profile&) {};

// Accepted rows show how values are normalised: a leading slash is dropped, a non-ASCII path is
// stored percent-encoded, phrases are split on commas (inside quotes too) with blanks trimmed, one
// phrase replaces the whole default list, and a switch takes true/false, yes/no, on/off or 1/0 in
// any case, with blanks around. Refused rows show an empty phrase, a full address or fragment
// where a path and query belong, a bare slash, a blank or control character in a path, an empty
// field name, and one name for both fields.
const ProfileCase ProfileCases[] = {
    {"NoSectionKeepsTheDefaults", "[General]\nforum=https://bbs.example.org\n", Defaults, {}},
    {"AnEmptySectionKeepsTheDefaults", "[forum]\n", Defaults, {}},
    {"TheDefaultsWrittenOutChangeNothing",
     "[forum]\nlogin-page=logging.php?action=login\nlogout-link=logging.php?action=logout\n"
     "login-page-phrases=找回密码\nwelcome-phrases=欢迎回来\nwelcome-names-account=true\n"
     "failure-phrases=密码错误, 用户名或密码为空, 登录失败\nusername-field=username\npassword-field=password\n",
     Defaults,
     {}},
    {"TheNewerGenerationsPaths",
     "[forum]\nlogin-page=member.php?mod=logging&action=login\nlogout-link=member.php?mod=logging&action=logout\n",
     [](Profile& p) {
         // The newer paths carry two parameters each, and both keys change together.
         p.loginPage = QStringLiteral("member.php?mod=logging&action=login");
         p.logoutLink = QStringLiteral("member.php?mod=logging&action=logout");
     },
     {}},
    {"ALeadingSlashOfAPathGoes", "[forum]\nlogin-page=/member.php?action=login\n",
     [](Profile& p) { p.loginPage = QStringLiteral("member.php?action=login"); }, {}},
    {"APathIsWrittenAsTheBrowserWritesLinks", "[forum]\nlogout-link=退出.php?a=b\n",
     [](Profile& p) { p.logoutLink = QStringLiteral("%E9%80%80%E5%87%BA.php?a=b"); }, {}},
    {"CommaSeparatedPhrasesWithoutTheirBlanks", "[forum]\nwelcome-phrases= 欢迎您回来 ,欢迎回来\n",
     [](Profile& p) { p.welcomePhrases = {QStringLiteral("欢迎您回来"), QStringLiteral("欢迎回来")}; }, {}},
    {"QuotedPhrasesAreSplitToo", "[forum]\nlogin-page-phrases=\"忘记密码, 找回密码\"\n",
     [](Profile& p) { p.loginPagePhrases = {QStringLiteral("忘记密码"), QStringLiteral("找回密码")}; }, {}},
    {"OnePhraseReplacesTheDefaultList", "[forum]\nfailure-phrases=用户名无效或密码错误\n",
     [](Profile& p) { p.failurePhrases = {QStringLiteral("用户名无效或密码错误")}; }, {}},
    {"GuestPhrasesForAGuestPageWithoutAForm", "[forum]\nguest-phrases=请先登录, 游客\n",
     [](Profile& p) { p.guestPhrases = {QStringLiteral("请先登录"), QStringLiteral("游客")}; }, {}},
    {"AWelcomeWithoutTheAccountName", "[forum]\nwelcome-names-account=False\n",
     [](Profile& p) { p.welcomeNamesAccount = false; }, {}},
    // A switch takes the words INI files use, in any case.
    {"ASwitchOffWithNo", "[forum]\nwelcome-names-account=No\n", [](Profile& p) { p.welcomeNamesAccount = false; }, {}},
    {"ASwitchOffWithOff", "[forum]\nwelcome-names-account=off\n", [](Profile& p) { p.welcomeNamesAccount = false; },
     {}},
    {"ASwitchOffWithZero", "[forum]\nwelcome-names-account=0\n", [](Profile& p) { p.welcomeNamesAccount = false; },
     {}},
    {"ASwitchOnWithYes", "[forum]\nwelcome-names-account=YES\n", Defaults, {}},
    {"ASwitchOnWithOn", "[forum]\nwelcome-names-account=On\n", Defaults, {}},
    {"ASwitchOnWithOne", "[forum]\nwelcome-names-account= 1 \n", Defaults, {}},
    {"OtherFieldNames", "[forum]\nusername-field=user\npassword-field=pass\n",
     [](Profile& p) {
         // Field names are taken as written.
         p.usernameField = QStringLiteral("user");
         p.passwordField = QStringLiteral("pass");
     },
     {}},

    // Values that cannot be used name the key, the file and the value.
    {"NoPhraseAtAll", "[forum]\nwelcome-phrases=\n", Defaults,
     QStringLiteral("welcome-phrases in %CONF%: '': an empty phrase")},
    {"AnEmptyGuestPhrase", "[forum]\nguest-phrases=游客,\n", Defaults,
     QStringLiteral("guest-phrases in %CONF%: '游客,': an empty phrase")},
    {"TwoCommasInARow", "[forum]\nfailure-phrases=密码错误,,登录失败\n", Defaults,
     QStringLiteral("failure-phrases in %CONF%: '密码错误,,登录失败': an empty phrase")},
    {"ACommaAtTheEnd", "[forum]\nlogin-page-phrases=\"找回密码,\"\n", Defaults,
     QStringLiteral("login-page-phrases in %CONF%: '找回密码,': an empty phrase")},
    {"AnAddressInPlaceOfAPath", "[forum]\nlogin-page=https://elsewhere.example/login.php\n", Defaults,
     QStringLiteral("login-page in %CONF%: 'https://elsewhere.example/login.php': not a path and query")},
    {"APathOfOnlyASlash", "[forum]\nlogout-link=/\n", Defaults, QStringLiteral("logout-link in %CONF%: '/': no path")},
    {"ABlankInAPath", "[forum]\nlogin-page=\"logging.php?action=log in\"\n", Defaults,
     QStringLiteral("login-page in %CONF%: 'logging.php?action=log in': a path holds no blanks")},
    {"AFragmentInAPath", "[forum]\nlogin-page=logging.php#top\n", Defaults,
     QStringLiteral("login-page in %CONF%: 'logging.php#top': not a path and query")},
    {"NeitherTrueNorFalse", "[forum]\nwelcome-names-account=maybe\n", Defaults,
     QStringLiteral("welcome-names-account in %CONF%: 'maybe': neither true nor false (nor yes/no, on/off, 1/0)")},
    {"AControlCharacterInAValueIsNotPrinted", "[forum]\nlogin-page=\"a\\x1b]0;owned\\x7.php\"\n", Defaults,
     QStringLiteral("login-page in %CONF%: 'a\uFFFD]0;owned\uFFFD.php': a path holds no blanks or control characters")},
    {"AnEmptyFieldName", "[forum]\npassword-field=\n", Defaults,
     QStringLiteral("password-field in %CONF%: '': no field name")},
    {"OneFieldForBoth", "[forum]\nusername-field=password\n", Defaults,
     QStringLiteral("username-field and password-field in %CONF%: 'password': the account name and the password "
                    "need two fields")},
};

class ForumProfileTest : public ::testing::TestWithParam<ProfileCase> {
protected:
    // Writes the row's content into a fresh temporary directory before each test; the QFile closes
    // at the end of SetUp, so the content is on disk when readStartOptions reads it.
    void SetUp() override
    {
        ASSERT_TRUE(directory.isValid());
        QFile file(configurationFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(GetParam().file);
    }

    QTemporaryDir directory;
    // Declared after directory, so the path is built from a temporary directory that already
    // exists.
    const QString configurationFile = directory.filePath(QStringLiteral("quellon-online.conf"));
};

}  // namespace

TEST_P(ForumProfileTest, ReadsTheProfileOrStopsTheStartNamingKeyAndValue)
{
    const ProfileCase& given = GetParam();
    // The argument list holds only the program name, so the profile comes from the file alone.
    const startup::StartOptions options =
        startup::readStartOptions({QStringLiteral("quellon-online")}, configurationFile, BuiltIn);

    if (!given.refusal.isEmpty()) {
        EXPECT_EQ(options.exitStatus, platform::ExitUsage);
        // %CONF% in a refusal stands for the file path, known only at run time.
        const QString expected = QString(given.refusal).replace(QStringLiteral("%CONF%"), configurationFile);
        // The problem is matched as the start of the message after the program-name prefix, so a
        // row may give only its beginning; the blank row stops before the words on control
        // characters.
        EXPECT_TRUE(options.standardError.startsWith(QStringLiteral("quellon-online: ") + expected))
            << options.standardError.toStdString();
        // Exactly one line break: the problem is printed alone, without the usage text.
        EXPECT_EQ(options.standardError.count(QLatin1Char('\n')), 1) << "the problem alone, without the usage";
        return;
    }
    // An accepted file leaves no exit status; the error text is streamed so that an unexpected
    // refusal shows its reason.
    ASSERT_EQ(options.exitStatus, std::nullopt) << options.standardError.toStdString();
    Profile expected;
    given.expected(expected);
    // The whole profile is compared, so a key that changes anything beyond what the row expects
    // fails here.
    EXPECT_EQ(options.profile, expected);
}

INSTANTIATE_TEST_SUITE_P(Profiles, ForumProfileTest, ::testing::ValuesIn(ProfileCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

class ConfigOptionTest : public ::testing::Test {
protected:
    // Writes a configuration file; the QFile closes when the helper returns.
    void write(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Puts the program's own name first, as an argument list has it, and reads defaultFile unless
    // the options name another file.
    startup::StartOptions start(const QStringList& options, startup::ProgramKind kind = startup::ProgramKind::Window)
    {
        return startup::readStartOptions(QStringList{startup::programName(kind)} + options, defaultFile, BuiltIn, kind);
    }

    QTemporaryDir directory;
    // Not written by most tests; a start with it absent is accepted and gives the defaults.
    const QString defaultFile = directory.filePath(QStringLiteral("default.conf"));
    const QString otherFile = directory.filePath(QStringLiteral("other.conf"));
};

}  // namespace

TEST_F(ConfigOptionTest, BothProgramsReadTheNamedFileInsteadOfTheDefaultOne)
{
    write(defaultFile, "forum=https://default.example.org\n[forum]\nwelcome-phrases=默认\n");
    write(otherFile, "forum=https://other.example.org\n[forum]\nwelcome-phrases=欢迎您回来\n");
    // The service start gets an account option and the window start none; both must take --config
    // the same way.
    const std::pair<startup::ProgramKind, QStringList> starts[] = {
        {startup::ProgramKind::Window, {}},
        {startup::ProgramKind::Service, {QStringLiteral("--account"), QStringLiteral("alice")}},
    };
    for (const auto& [kind, accountOptions] : starts) {
        const startup::StartOptions options = start(QStringList{QStringLiteral("--config"), otherFile} + accountOptions, kind);
        ASSERT_EQ(options.exitStatus, std::nullopt) << options.standardError.toStdString();
        EXPECT_EQ(options.sites.forum, QStringLiteral("https://other.example.org"));
        EXPECT_EQ(options.profile.welcomePhrases, QStringList{QStringLiteral("欢迎您回来")});
        // sitesOrigin tells where the forum address came from, naming the key and the named file.
        EXPECT_TRUE(options.sitesOrigin.contains(QStringLiteral("forum in ") + otherFile));
    }
}

TEST_F(ConfigOptionTest, ANamedFileThatIsMissingStopsTheStart)
{
    // The joined --config=path form; a named file that is absent stops the start, unlike the
    // default file.
    const startup::StartOptions options = start({QStringLiteral("--config=") + otherFile});
    EXPECT_EQ(options.exitStatus, platform::ExitUsage);
    EXPECT_TRUE(options.standardError.startsWith(QStringLiteral("quellon-online: configuration file ") + otherFile
                                                 + QStringLiteral(" does not exist")))
        << options.standardError.toStdString();
}

TEST_F(ConfigOptionTest, AnUnusableValueInTheNamedFileNamesThatFile)
{
    // 2 is not among the accepted switch words, so the refusal must name the file given with
    // --config.
    write(otherFile, "[forum]\nwelcome-names-account=2\n");
    const startup::StartOptions options = start({QStringLiteral("--config"), otherFile});
    EXPECT_EQ(options.exitStatus, platform::ExitUsage);
    EXPECT_TRUE(options.standardError.contains(QStringLiteral("welcome-names-account in ") + otherFile))
        << options.standardError.toStdString();
}

TEST_F(ConfigOptionTest, TheStartLogsOnceWhichProfileKeysDiffer)
{
    // failure-phrases is written equal to its default, so the log line leaves it out and lists
    // only the two keys that differ, joined by "; ".
    write(defaultFile, "[forum]\nwelcome-phrases=欢迎您回来, 欢迎回来\nwelcome-names-account=false\n"
                       "failure-phrases=密码错误, 用户名或密码为空, 登录失败\n");
    testing_support::CapturedLog log;
    // The whole log must be this single line, so the profile is reported once per start.
    ASSERT_EQ(start({}).exitStatus, std::nullopt);
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("quellon.startup: forum profile: from ") + defaultFile
                                       + QStringLiteral(" these keys differ from the defaults: "
                                                        "welcome-phrases=欢迎您回来, 欢迎回来; welcome-names-account=false")});
}

TEST_F(ConfigOptionTest, TheStartLogsTheDefaultsWhenNothingDiffers)
{
    testing_support::CapturedLog log;
    ASSERT_EQ(start({}).exitStatus, std::nullopt);
    // With no file, the line names the defaults and lists no keys.
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("quellon.startup: forum profile: the defaults")});
}

TEST_F(ConfigOptionTest, AnUnknownKeyInTheSectionIsLoggedAndIgnored)
{
    // welcome-phrase lacks the final s; it is logged with the known keys, and the profile stays at
    // the defaults.
    write(defaultFile, "[forum]\nwelcome-phrase=欢迎您回来\n");
    testing_support::CapturedLog log;
    const startup::StartOptions options = start({});
    ASSERT_EQ(options.exitStatus, std::nullopt);
    EXPECT_EQ(options.profile, Profile{});
    // Only the start of the known-key list is checked: the top-level keys come before the forum/
    // ones.
    EXPECT_TRUE(log.contains(QStringLiteral("has an unknown key forum/welcome-phrase (known: forum, maker, ca-file, "
                                            "forum/login-page,")))
        << log.lines().join(QLatin1Char('\n')).toStdString();
}

// Values and keys of the file reach the log as one line each, whatever they
// hold: a line break and a syslog priority in a phrase make no error line.
TEST_F(ConfigOptionTest, NoValueOrKeyOfTheFileStartsALogLineOfItsOwn)
{
    // A file name holding a line break and a priority prefix; reading it must still succeed.
    const QString forgedName = directory.filePath(QStringLiteral("a\n<3>forged.conf"));
    write(forgedName, "forum=https://bbs.example.org\n");
    const startup::StartOptions fromForgedName = start({QStringLiteral("--config"), forgedName});
    ASSERT_EQ(fromForgedName.exitStatus, std::nullopt);
    // sitesOrigin names this file, yet must carry no line break.
    EXPECT_FALSE(fromForgedName.sitesOrigin.contains(QLatin1Char('\n'))) << fromForgedName.sitesOrigin.toStdString();

    // Quoted values with escaped characters, and a percent-encoded key outside [forum]; the start
    // accepts them all.
    write(defaultFile, "[forum]\nwelcome-phrases=\"欢迎\\n<3>forged\"\nusername-field=\"user\\x2028<3>forged\"\n"
                       "failure-phrases=\"\\x202e\\x85<3>forged\"\n[General]\nkey%0A<3>forged=1\n");
    testing_support::CapturedLog log;
    ASSERT_EQ(start({}).exitStatus, std::nullopt);
    const QStringList lines = log.lines();
    ASSERT_FALSE(lines.isEmpty());
    // The escaped line break in the phrase shows as U+FFFD, so the rest of the value stays on the
    // same log line.
    EXPECT_TRUE(log.contains(QStringLiteral("welcome-phrases=欢迎\uFFFD<3>forged")))
        << lines.join(QLatin1Char('\n')).toStdString();
    // The key's %0A is decoded and shown as U+FFFD too.
    EXPECT_TRUE(log.contains(QStringLiteral("unknown key key\uFFFD<3>forged"))) << lines.join(QLatin1Char('\n')).toStdString();
    for (const QString& line : lines) {
        // Every captured line, not only the two checked above, must pass the printable-text check.
        EXPECT_TRUE(platform::isPrintableText(line)) << line.toStdString();
    }
}
