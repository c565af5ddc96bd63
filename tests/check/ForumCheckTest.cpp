// --check against the test forum in each dialect, with the example profiles
// from docs/examples read as a user would (--config): what it prints, how
// it ends, and that it leaves no login behind.
#include "check/CheckCommand.h"
#include "platform/ExitStatus.h"
#include "platform/PrintableText.h"
#include "startup/StartOptions.h"

#include "CapturedLog.h"
#include "LoopbackHttpServer.h"
#include "TestForum.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <mutex>

using testing_support::ForumCharset;
using testing_support::ForumDialect;
using testing_support::TestForum;
using testing_support::TestForumOptions;

namespace {

struct CheckCase {
    const char* name;
    ForumDialect dialect;
    const char* profile;   // a file of docs/examples, or the text of one; null: the defaults
    const char* password;  // demo's; null: no account given
    std::vector<std::string> findings;  // how each printed line begins, in order
    int exitStatus;
    const char* nickname = "";  // how the forum greets demo; "": by the account name
};

void PrintTo(const CheckCase& given, std::ostream* out)
{
    *out << given.name;
}

const std::vector<std::string> LoginPageHolds = {"ok login-page-phrases: ", "ok username-field: ",
                                                 "ok password-field: ", "ok login-page: "};

std::vector<std::string> loginPageHoldsAnd(const std::vector<std::string>& more)
{
    std::vector<std::string> all = LoginPageHolds;
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

const std::vector<std::string> EverythingHolds = loginPageHoldsAnd(
    {"ok welcome-phrases: the answer shows ", "ok welcome-names-account: the answer names the account demo",
     "ok logout-link: the page after the login links to ", "ok logout-link: the forum logged demo out"});

const CheckCase CheckCases[] = {
    {"SeedWithTheDefaults", ForumDialect::Seed, nullptr, "demo123", EverythingHolds, platform::ExitNormal},
    {"OlderWithItsProfile", ForumDialect::Older, "older-forum.conf", "demo123", EverythingHolds, platform::ExitNormal},
    {"NewerWithItsProfile", ForumDialect::Newer, "newer-forum.conf", "demo123", EverythingHolds, platform::ExitNormal},
    {"TheLoginPageAloneWithoutAnAccount", ForumDialect::Seed, nullptr, nullptr, LoginPageHolds, platform::ExitNormal},
    // The welcome is not recognised; the forum's login is still ended.
    {"OlderWithTheDefaults", ForumDialect::Older, nullptr, "demo123",
     loginPageHoldsAnd({"fail welcome-phrases: the answer shows none of 欢迎回来 (nor of the failure phrases); it has \"",
                        "ok logout-link: the page after the login links to ",
                        "ok logout-link: the forum logged demo out"}),
     platform::ExitCheckFailed},
    {"NewerWithTheDefaults", ForumDialect::Newer, nullptr, "demo123",
     {"fail login-page-phrases: http://127.0.0.1:PORT/logging.php?action=login shows none of 找回密码; it has \"404",
      "fail username-field: the login page has no field named username; its inputs are named: none",
      "fail password-field: the login page has no password field named password; its inputs are named: none",
      "fail login-page: http://127.0.0.1:PORT/logging.php?action=login has no submit control"},
     platform::ExitCheckFailed},
    {"AWrongPassword", ForumDialect::Newer, "newer-forum.conf", "wrong",
     loginPageHoldsAnd({"fail failure-phrases: the answer shows 登录失败, so the login counts as refused"}),
     platform::ExitCheckFailed},
    // A forum that greets by nickname: only a profile that does not look
    // for the account name takes its welcome.
    {"AGreetingByNicknameWithTheDefaults", ForumDialect::Seed, nullptr, "demo123",
     loginPageHoldsAnd({"ok welcome-phrases: the answer shows 欢迎回来",
                        "fail welcome-names-account: the answer does not name the account demo; it has \"",
                        "ok logout-link: the page after the login links to ",
                        "ok logout-link: the forum logged demo out"}),
     platform::ExitCheckFailed, "小德"},
    {"AGreetingByNicknameWithoutTheAccountName", ForumDialect::Seed, "[forum]\nwelcome-names-account=false\n",
     "demo123",
     loginPageHoldsAnd({"ok welcome-phrases: the answer shows 欢迎回来",
                        "ok logout-link: the page after the login links to ",
                        "ok logout-link: the forum logged demo out"}),
     platform::ExitNormal, "小德"},
};

class ForumCheckTest : public ::testing::TestWithParam<CheckCase> {
protected:
    ForumCheckTest()
    {
        TestForumOptions options;
        options.charset = ForumCharset::Gbk;
        options.dialect = GetParam().dialect;
        options.accounts = {{"demo", "demo123", GetParam().nickname}};
        forum = std::make_unique<TestForum>(options);
    }

    // The example named, or a file holding the profile's text.
    QString profileFile() const
    {
        const QString profile = QString::fromUtf8(GetParam().profile);
        if (!profile.startsWith(QLatin1Char('[')))
            return QStringLiteral(QUELLON_SOURCE_DIR "/docs/examples/") + profile;
        QFile file(directory.filePath(QStringLiteral("profile.conf")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(profile.toUtf8());
        return file.fileName();
    }

    // The settings a start with --forum and --config makes of the example.
    platform::Settings settings() const
    {
        QStringList arguments{QStringLiteral("quellon-online"), QStringLiteral("--check"), QStringLiteral("--forum"),
                              QString::fromStdString(forum->baseUrl())};
        if (GetParam().profile)
            arguments << QStringLiteral("--config") << profileFile();
        const startup::StartOptions options =
            startup::readStartOptions(arguments, QStringLiteral("/nonexistent/quellon-online.conf"),
                                      platform::Sites::builtIn());
        EXPECT_EQ(options.exitStatus, std::nullopt) << options.standardError.toStdString();
        return platform::Settings::forSites(options.sites, options.profile);
    }

    QTemporaryDir directory;
    std::unique_ptr<TestForum> forum;
};

// The check's exit status and what it printed.
std::pair<int, std::string> runCheck(const platform::Settings& settings, std::optional<session::Account> account)
{
    char* printed = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&printed, &size);
    const int status = check::runCheckCommand(settings, std::move(account), out);
    std::fclose(out);
    std::string output(printed, size);
    std::free(printed);
    return {status, std::move(output)};
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

TEST_P(ForumCheckTest, PrintsOneLinePerFindingAndEndsAccordingly)
{
    const CheckCase& given = GetParam();
    std::optional<session::Account> account;
    if (given.password)
        account = session::Account{QStringLiteral("demo"), QString::fromUtf8(given.password)};

    const auto [status, output] = runCheck(settings(), std::move(account));

    EXPECT_EQ(status, given.exitStatus) << output;
    const std::vector<std::string> lines = linesOf(output);
    ASSERT_EQ(lines.size(), given.findings.size()) << output;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        std::string expected = given.findings[index];
        if (const std::size_t port = expected.find("PORT"); port != std::string::npos)
            expected.replace(port, 4, std::to_string(forum->port()));
        EXPECT_EQ(lines[index].substr(0, expected.size()), expected) << output;
    }
    if (given.password) {
        EXPECT_EQ(output.find(given.password), std::string::npos) << "the password was printed";
    }
    EXPECT_FALSE(forum->isLoggedIn("demo")) << "the check left its login behind";
}

INSTANTIATE_TEST_SUITE_P(Dialects, ForumCheckTest, ::testing::ValuesIn(CheckCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// Login pages that would make the check press a control of another form,
// send the form elsewhere, or print a line without end. Each is served at
// the default profile's login page, next to another site that records what
// reaches it.
struct HostilePageCase {
    const char* name;
    std::string page;  // %ELSEWHERE% stands for the other site's address
    std::vector<std::string> findings;  // how each printed line begins, in order; ending in \n: the whole line
};

void PrintTo(const HostilePageCase& given, std::ostream* out)
{
    *out << given.name;
}

const char* const LoginFields = "<input name=username><input type=password name=password>";

std::string manyInputs(int count)
{
    std::string inputs;
    for (int index = 0; index < count; ++index)
        inputs += "<input name=f" + std::to_string(index) + '>';
    return inputs;
}

std::string listedNames(int count)
{
    std::string names = "password";
    for (int index = 0; index < count - 1; ++index)
        names += ", f" + std::to_string(index);
    return names;
}

const HostilePageCase HostilePageCases[] = {
    // The page's only button belongs to a form that posts elsewhere: it is
    // not pressed, and the login is not tried.
    {"TheOnlyButtonIsInAnotherForm",
     std::string("<p>找回密码</p><form method=post action=/logging.php?action=login>") + LoginFields
         + "</form><form method=post action=%ELSEWHERE%/other><button type=submit>Go</button></form>",
     {"ok login-page-phrases: ", "ok username-field: ", "ok password-field: ",
      "fail login-page: http://127.0.0.1:PORT/logging.php?action=login has no submit control in its login form"}},
    // The login form itself posts elsewhere: the engine refuses to send it.
    {"TheLoginFormPostsElsewhere",
     std::string("<p>找回密码</p><form method=post action=%ELSEWHERE%/login>") + LoginFields
         + "<button type=submit>登录</button></form>",
     {"ok login-page-phrases: ", "ok username-field: ", "ok password-field: ", "ok login-page: ",
      "fail login-page: the login form was not sent: it carries a password and would send it to http://127.0.0.1:"}},
    // Names and text that would start a line of their own, or reorder one.
    {"ForgedLinesInNamesAndText",
     "<p>\xE2\x80\xA8ok login-page: forged \xE2\x80\xAE</p><form method=post action=/logging.php?action=login>"
     "<input name=\"user\xE2\x80\xA8ok username-field: forged\"><input type=password name=password>"
     "<button type=submit>登录</button></form>",
     {"fail login-page-phrases: http://127.0.0.1:PORT/logging.php?action=login shows none of 找回密码; it has "
      "\"ok login-page: forged \xEF\xBF\xBD",
      "fail username-field: the login page has no field named username; its inputs are named: "
      "user\xEF\xBF\xBDok username-field: forged, password\n",
      "ok password-field: ", "ok login-page: "}},
    // Close to the parser's element limit: the names are listed up to the cap.
    {"FiftyThousandInputs",
     "<p>找回密码</p><form method=post action=/logging.php?action=login><input type=password name=password>"
     "<button type=submit>登录</button>" + manyInputs(49900) + "</form>",
     {"ok login-page-phrases: ",
      "fail username-field: the login page has no field named username; its inputs are named: " + listedNames(50)
          + " … and 49851 more\n",
      "ok password-field: ", "ok login-page: "}},
};

class HostileLoginPageTest : public ::testing::TestWithParam<HostilePageCase> {
protected:
    HostileLoginPageTest()
    {
        elsewhere.server().set_logger([this](const httplib::Request& request, const httplib::Response&) {
            const std::lock_guard lock(mutex);
            received.push_back(request.method + ' ' + request.path);
        });
        elsewhere.server().Get(".*", [](const auto&, auto& response) { response.set_content("<p>got it</p>", "text/html"); });
        elsewhere.server().Post(".*", [](const auto&, auto& response) { response.set_content("<p>got it</p>", "text/html"); });
        elsewhere.start();
        std::string page = GetParam().page;
        if (const std::size_t at = page.find("%ELSEWHERE%"); at != std::string::npos)
            page.replace(at, 11, elsewhere.baseUrl());
        forum.server().Get("/logging.php", [page](const auto&, auto& response) {
            response.set_content("<html><head><meta charset=utf-8></head><body>" + page + "</body></html>",
                                 "text/html; charset=utf-8");
        });
        forum.start();
    }

    platform::Settings settings() const
    {
        platform::Sites sites = platform::Sites::builtIn();
        sites.forum = QString::fromStdString(forum.baseUrl());
        return platform::Settings::forSites(sites, platform::ForumProfile{});
    }

    std::vector<std::string> receivedElsewhere()
    {
        const std::lock_guard lock(mutex);
        return received;
    }

    testing_support::LoopbackHttpServer forum;
    testing_support::LoopbackHttpServer elsewhere;
    std::mutex mutex;
    std::vector<std::string> received;
};

}  // namespace

// Once the login is tried, nothing is waited for unless a page is on its
// way: the event loop blocking after that line would be a wait for a page
// that cannot come.
TEST_P(HostileLoginPageTest, SendsNothingElsewhereAndEndsWithoutWaiting)
{
    testing_support::CapturedLog log;
    bool waitedAfterTheLogin = false;
    const QMetaObject::Connection blocking =
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, [&] {
            if (!log.linesWith(QStringLiteral("logging in once as")).isEmpty())
                waitedAfterTheLogin = true;
        });
    const auto [status, output] =
        runCheck(settings(), session::Account{QStringLiteral("demo"), QStringLiteral("demo123")});
    QObject::disconnect(blocking);

    EXPECT_EQ(status, platform::ExitCheckFailed) << output;
    const std::vector<std::string> lines = linesOf(output);
    ASSERT_EQ(lines.size(), GetParam().findings.size()) << output;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        std::string expected = GetParam().findings[index];
        if (const std::size_t port = expected.find("PORT"); port != std::string::npos)
            expected.replace(port, 4, std::to_string(forum.port()));
        ASSERT_LT(lines[index].size(), 2000u) << "a line without end: " << lines[index].substr(0, 200);
        if (expected.ends_with('\n'))
            EXPECT_EQ(lines[index] + '\n', expected);
        else
            EXPECT_EQ(lines[index].substr(0, expected.size()), expected) << output;
    }
    for (const std::string& line : lines) {
        EXPECT_TRUE(platform::isPrintableText(QString::fromStdString(line))) << line;
    }
    EXPECT_EQ(receivedElsewhere(), std::vector<std::string>{});
    EXPECT_FALSE(waitedAfterTheLogin) << "the check waited for a page after a login it could not send";
    EXPECT_EQ(output.find("demo123"), std::string::npos) << "the password was printed";
}

INSTANTIATE_TEST_SUITE_P(Pages, HostileLoginPageTest, ::testing::ValuesIn(HostilePageCases),
                         [](const auto& info) { return std::string(info.param.name); });
