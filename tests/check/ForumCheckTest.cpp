// --check against the test forum in each dialect and variant, with the
// example profiles from docs/examples read as a user would (--config):
// what it prints, how it ends, that it leaves no login behind, and that the
// section it proposes for a site without a profile works when pasted.
#include "check/CheckCommand.h"
#include "platform/ExitStatus.h"
#include "startup/StartOptions.h"

#include "CheckOutput.h"
#include "LoopbackHttpServer.h"
#include "TestForum.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using testing_support::ForumCharset;
using testing_support::ForumDialect;
using testing_support::ForumVariants;
using testing_support::TestForum;
using testing_support::TestForumOptions;

using check_tests::checkOutput;
using check_tests::linesOf;

namespace {

struct CheckCase {
    const char* name;
    ForumDialect dialect;
    const char* profile;   // a file of docs/examples, or the text of one; null: the defaults
    const char* password;  // demo's; null: no account given
    std::vector<std::string> findings;  // how each finding's line begins, in order
    int exitStatus;
    const char* nickname = "";  // how the forum greets demo; "": by the account name
    ForumVariants variants = {};
    bool checkRefusal = false;  // --check-refusal
    const char* quoted = nullptr;  // a quote the output holds beneath a finding
};

void PrintTo(const CheckCase& given, std::ostream* out)
{
    *out << given.name;
}

const std::vector<std::string> LoginPageHolds = {"ok login-page-phrases: ", "ok username-field: ",
                                                 "ok password-field: ", "ok login-page: "};
const char* const RefusalNotTried = "skip failure-phrases: a refusal was not tried (--check-refusal";

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

const std::vector<std::string> WelcomeHolds = {"ok welcome-phrases: the answer shows ",
                                               "ok welcome-names-account: the answer names the account demo"};
const std::vector<std::string> MemberPageHolds = {
    "ok logout-link: a keep-alive reload of http://127.0.0.1:PORT/index.php shows member signs: ",
    "ok logout-link: the member page links to http://127.0.0.1:PORT/"};
const std::vector<std::string> GuestPageHolds = {
    "ok login-page: after the logout http://127.0.0.1:PORT/index.php shows guest signs (a link matching login-page): "
    "the logout is confirmed"};
const std::vector<std::string> EverythingHolds =
    joined({LoginPageHolds, {RefusalNotTried}, WelcomeHolds, MemberPageHolds, GuestPageHolds});

ForumVariants variant(const char* name)
{
    ForumVariants variants;
    testing_support::enableVariant(variants, name);
    return variants;
}

const CheckCase CheckCases[] = {
    {"SeedWithTheDefaults", ForumDialect::Seed, nullptr, "demo123", EverythingHolds, platform::ExitNormal},
    {"OlderWithItsProfile", ForumDialect::Older, "older-forum.conf", "demo123", EverythingHolds, platform::ExitNormal},
    {"NewerWithItsProfile", ForumDialect::Newer, "newer-forum.conf", "demo123", EverythingHolds, platform::ExitNormal},
    // Without an account, it says what it could not check, and does not end with 0.
    {"TheLoginPageAloneWithoutAnAccount", ForumDialect::Seed, nullptr, nullptr,
     joined({LoginPageHolds,
             {"skip welcome-phrases: the welcome after a login: not checked without an account",
              "skip logout-link: the member page's logout link and the logout: not checked without an account",
              "skip guest-phrases: how a guest's page is recognised: not checked without an account"}}),
     platform::ExitCheckIncomplete},
    // The welcome is not recognised; the logout link is, and the login is ended.
    {"OlderWithTheDefaults", ForumDialect::Older, nullptr, "demo123",
     joined({LoginPageHolds, {RefusalNotTried},
             {"fail welcome-phrases: the answer shows none of 欢迎回来 (nor of the failure phrases); around the "
              "account's name it has \"搜索 欢迎您回来，demo"},
             MemberPageHolds, GuestPageHolds}),
     platform::ExitCheckFailed},
    // The login form is found through the home page's login link; the
    // logout through the link that says 退出.
    {"NewerWithTheDefaults", ForumDialect::Newer, nullptr, "demo123",
     joined({{"fail login-page: http://127.0.0.1:PORT/logging.php?action=login shows no login form; the forum's home "
              "page links to one at http://127.0.0.1:PORT/member.php?mod=logging&action=login (\"登录\")"},
             LoginPageHolds, {RefusalNotTried},
             {"fail welcome-phrases: the answer shows none of 欢迎回来",
              "fail logout-link: a keep-alive reload of http://127.0.0.1:PORT/index.php shows no member signs",
              "fail logout-link: no link on the member page matches http://127.0.0.1:PORT/logging.php?action=logout; "
              "the links that say log out:",
              "fail login-page: after the logout http://127.0.0.1:PORT/index.php shows neither member nor guest signs",
              "ok logout-link: the logout is confirmed: "}}),
     platform::ExitCheckFailed, "", {}, false,
     "the links that say log out:\n    \"退出\" http://127.0.0.1:PORT/member.php?mod=logging&action=logout&formhash="},
    {"AWrongPassword", ForumDialect::Newer, "newer-forum.conf", "falsch987",
     joined({LoginPageHolds, {RefusalNotTried},
             {"fail failure-phrases: the answer shows 登录失败, so the login counts as refused"}}),
     platform::ExitCheckFailed},
    // A forum that greets by nickname: only a profile that does not look
    // for the account name takes its welcome.
    {"AGreetingByNicknameWithTheDefaults", ForumDialect::Seed, nullptr, "demo123",
     joined({LoginPageHolds, {RefusalNotTried},
             {"ok welcome-phrases: the answer shows 欢迎回来",
              "fail welcome-names-account: the answer does not name the account demo in any letter case; around the "
              "welcome it has \""},
             MemberPageHolds, GuestPageHolds}),
     platform::ExitCheckFailed, "小德"},
    {"AGreetingByNicknameWithoutTheAccountName", ForumDialect::Seed, "[forum]\nwelcome-names-account=false\n",
     "demo123",
     joined({LoginPageHolds, {RefusalNotTried}, {"ok welcome-phrases: the answer shows 欢迎回来"}, MemberPageHolds,
             GuestPageHolds}),
     platform::ExitNormal, "小德"},
    // Fields the login form does not have: its forms are quoted input by
    // input, and the login goes on with the names the form has.
    {"OtherFieldNamesQuoteTheForms", ForumDialect::Seed, "[forum]\nusername-field=user\npassword-field=pass\n",
     "demo123",
     joined({{"ok login-page-phrases: ",
              "fail username-field: the login page has no field named user; its inputs are named: srchtxt, formhash, "
              "referer, username, password, answer, cookietime",
              "fail password-field: the login page has no password field named pass; its inputs are named: ",
              "ok login-page: "},
             {RefusalNotTried}, WelcomeHolds, MemberPageHolds, GuestPageHolds}),
     platform::ExitCheckFailed, "", {}, false,
     "\n    form 2 → http://127.0.0.1:PORT/logging.php?action=login: formhash (hidden), referer (hidden), loginfield "
     "(select), username (text), password (password: the password input), questionid (select), answer (text), "
     "cookietime (radio) ×4, loginsubmit (submit)\n"},
    // --check-refusal: one wrong login first, then the real one.
    {"TheRefusalWithTheDefaults", ForumDialect::Seed, nullptr, "demo123",
     joined({LoginPageHolds, {"ok failure-phrases: the answer to one wrong login shows 密码错误"}, WelcomeHolds,
             MemberPageHolds, GuestPageHolds}),
     platform::ExitNormal, "", {}, true},
    {"TheOlderRefusalWithAnotherPhrase", ForumDialect::Older, "[forum]\nwelcome-phrases=欢迎您回来\nfailure-phrases=登录失败\n",
     "demo123",
     joined({LoginPageHolds,
             {"fail failure-phrases: the answer to one wrong login shows none of 登录失败; it has \""}, WelcomeHolds,
             MemberPageHolds, GuestPageHolds}),
     platform::ExitCheckFailed, "", {}, true},

    // The variants other sites show.
    {"AGuestLoginLinkWithOtherParameters", ForumDialect::Seed, nullptr, "demo123", EverythingHolds, platform::ExitNormal,
     "", variant("login-link-parameters")},
    {"AMemberPageWithALoginBox", ForumDialect::Seed, nullptr, "demo123", EverythingHolds, platform::ExitNormal, "",
     variant("login-box")},
    {"TheNameShownCapitalised", ForumDialect::Newer, "newer-forum.conf", "demo123", EverythingHolds,
     platform::ExitNormal, "", variant("name-case")},
    {"ALogoutConfirmationForm", ForumDialect::Seed, nullptr, "demo123",
     joined({LoginPageHolds, {RefusalNotTried}, WelcomeHolds, MemberPageHolds,
             {"ok logout-link: the logout link asks for a confirmation (\""}, GuestPageHolds}),
     platform::ExitNormal, "", variant("logout-confirmation")},
    {"GuestPagesWithoutSigns", ForumDialect::Seed, nullptr, "demo123",
     joined({LoginPageHolds, {RefusalNotTried}, WelcomeHolds, MemberPageHolds,
             {"fail guest-phrases: after the logout http://127.0.0.1:PORT/index.php shows neither member nor guest "
              "signs (no password input, no link matching login-page, none of guest-phrases), so a forgotten login "
              "would go unnoticed; it has \"搜索 您尚未登录",
              "ok logout-link: the logout is confirmed: "}}),
     platform::ExitCheckFailed, "", variant("guest-without-signs")},
};

// The settings a start with these arguments (after --check) makes.
config::Settings settingsFrom(const QStringList& arguments)
{
    const startup::StartOptions options =
        startup::readStartOptions(QStringList{QStringLiteral("quellon-online"), QStringLiteral("--check")} + arguments,
                                  QStringLiteral("/nonexistent/quellon-online.conf"), config::Sites::builtIn());
    EXPECT_EQ(options.exitStatus, std::nullopt) << options.standardError.toStdString();
    return config::Settings::forSites(options.sites, options.profile);
}

class ForumCheckTest : public ::testing::TestWithParam<CheckCase> {
protected:
    ForumCheckTest()
    {
        TestForumOptions options;
        options.charset = ForumCharset::Gbk;
        options.dialect = GetParam().dialect;
        options.variants = GetParam().variants;
        options.accounts = {{"demo", "demo123", GetParam().nickname}};
        forum = std::make_unique<TestForum>(options);
    }

    // The example named, or a file holding the profile's text.
    QString profileFile(const QString& profile) const
    {
        if (!profile.startsWith(QLatin1Char('[')))
            return QStringLiteral(QUELLON_SOURCE_DIR "/docs/examples/") + profile;
        QFile file(directory.filePath(QStringLiteral("profile.conf")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(profile.toUtf8());
        return file.fileName();
    }

    // The settings a start with --forum and --config makes of the profile.
    config::Settings settings(const char* profile) const
    {
        QStringList arguments{QStringLiteral("--forum"), QString::fromStdString(forum->baseUrl())};
        if (profile)
            arguments << QStringLiteral("--config") << profileFile(QString::fromUtf8(profile));
        return settingsFrom(arguments);
    }

    // What --check prints, and its status.
    std::pair<std::string, int> check(const char* profile)
    {
        std::optional<session::Account> account;
        if (GetParam().password)
            account = session::Account{QStringLiteral("demo"), QString::fromUtf8(GetParam().password)};
        return checkOutput(settings(profile), std::move(account), GetParam().checkRefusal);
    }

    QTemporaryDir directory;
    std::unique_ptr<TestForum> forum;
};

const std::string ProposalMark = "; proposed from what the forum showed";

// The finding lines: what comes before the proposal, without the quotes indented beneath them.
std::vector<std::string> findingsOf(const std::string& output)
{
    std::vector<std::string> findings;
    for (const std::string& line : linesOf(output.substr(0, output.find(ProposalMark)))) {
        if (line.rfind("    ", 0) != 0)
            findings.push_back(line);
    }
    return findings;
}

}  // namespace

TEST_P(ForumCheckTest, PrintsOneLinePerFindingAndEndsAccordingly)
{
    const CheckCase& given = GetParam();
    const auto [output, status] = check(given.profile);

    EXPECT_EQ(status, given.exitStatus) << output;
    const std::vector<std::string> lines = findingsOf(output);
    ASSERT_EQ(lines.size(), given.findings.size()) << output;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        std::string expected = given.findings[index];
        for (std::size_t port = expected.find("PORT"); port != std::string::npos; port = expected.find("PORT"))
            expected.replace(port, 4, std::to_string(forum->port()));
        EXPECT_EQ(lines[index].substr(0, expected.size()), expected) << output;
    }
    if (given.quoted) {
        std::string quoted = given.quoted;
        for (std::size_t port = quoted.find("PORT"); port != std::string::npos; port = quoted.find("PORT"))
            quoted.replace(port, 4, std::to_string(forum->port()));
        EXPECT_NE(output.find(quoted), std::string::npos) << output;
    }
    EXPECT_NE(output.find(ProposalMark + ": paste into the configuration file, then run --check again\n[forum]\n"),
              std::string::npos)
        << output;
    if (given.password) {
        EXPECT_EQ(output.find(given.password), std::string::npos) << "the password was printed";
    }
    EXPECT_FALSE(forum->isLoggedIn("demo")) << "the check left its login behind";
}

// On a site with no profile, the section --check proposes, pasted into a
// configuration file, passes --check.
TEST_P(ForumCheckTest, TheProposedSectionPastedPasses)
{
    const CheckCase& given = GetParam();
    if (given.profile || !given.password || QByteArray(given.password) != "demo123")
        GTEST_SKIP() << "only a site without a profile, with demo's right password";
    const std::string first = check(nullptr).first;
    const std::size_t proposal = first.find("[forum]\n", first.find(ProposalMark));
    ASSERT_NE(proposal, std::string::npos) << first;
    const std::string section = first.substr(proposal);

    const auto [output, status] = check(section.c_str());
    EXPECT_EQ(status, platform::ExitNormal) << "proposed:\n" << section << "\nthen:\n" << output;
    EXPECT_EQ(output.find("fail "), std::string::npos) << output;
    EXPECT_FALSE(forum->isLoggedIn("demo")) << "the check left its login behind";
}

INSTANTIATE_TEST_SUITE_P(Dialects, ForumCheckTest, ::testing::ValuesIn(CheckCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A forum that moved (a 301 to another address, as to /bbs/ or to https):
// the login's password stays at the address in force, and the proposal
// names the new one, which pasted (without --forum) passes.
TEST(ForumCheckOfAMovedForum, SaysWhereTheForumIsNowAndProposesIt)
{
    TestForum forum;
    testing_support::LoopbackHttpServer oldAddress;
    oldAddress.server().Get(".*", [&forum](const httplib::Request& request, httplib::Response& response) {
        response.set_redirect(forum.baseUrl() + request.target, 301);
    });
    oldAddress.start();

    const auto [output, status] = checkOutput(settingsFrom({QStringLiteral("--forum"), QString::fromStdString(oldAddress.baseUrl())}),
                                              session::Account{QStringLiteral("demo"), QStringLiteral("demo123")});
    EXPECT_EQ(status, platform::ExitCheckFailed);
    EXPECT_EQ(findingsOf(output).front(), "fail forum: " + oldAddress.baseUrl() + "/logging.php?action=login moved to "
                                              + forum.loginUrl() + ": start with --forum " + forum.baseUrl()
                                              + " (forum=" + forum.baseUrl() + " in the [General] section)")
        << output;
    EXPECT_FALSE(forum.isLoggedIn("demo"));
    const std::size_t proposal = output.find("[General]\nforum=" + forum.baseUrl() + "\n[forum]\n");
    ASSERT_NE(proposal, std::string::npos) << output;

    QTemporaryDir directory;
    QFile pasted(directory.filePath(QStringLiteral("pasted.conf")));
    ASSERT_TRUE(pasted.open(QIODevice::WriteOnly));
    pasted.write(QByteArray::fromStdString(output.substr(proposal)));
    pasted.close();
    const auto [again, againStatus] = checkOutput(settingsFrom({QStringLiteral("--config"), pasted.fileName()}),
                                                  session::Account{QStringLiteral("demo"), QStringLiteral("demo123")});
    EXPECT_EQ(againStatus, platform::ExitNormal) << again;
    EXPECT_FALSE(forum.isLoggedIn("demo"));
}
