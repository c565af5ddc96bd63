// --check against login pages that would make it press a control of
// another form, send the form elsewhere, or print a line of its own.
#include "CapturedLog.h"
#include "CheckOutput.h"
#include "LoopbackHttpServer.h"
#include "platform/ExitStatus.h"
#include "platform/PrintableText.h"
#include "config/Settings.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using check_tests::checkOutput;
using check_tests::linesOf;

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

    config::Settings settings() const
    {
        config::Sites sites = config::Sites::builtIn();
        sites.forum = QString::fromStdString(forum.baseUrl());
        return config::Settings::forSites(sites, config::ForumProfile{});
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
    const auto [output, status] =
        checkOutput(settings(), session::Account{QStringLiteral("demo"), QStringLiteral("demo123")});
    QObject::disconnect(blocking);

    EXPECT_EQ(status, platform::ExitCheckFailed) << output;
    const std::vector<std::string> lines = linesOf(output);
    // Each expected finding, in order, among the lines printed.
    std::size_t next = 0;
    for (std::string expected : GetParam().findings) {
        if (const std::size_t port = expected.find("PORT"); port != std::string::npos)
            expected.replace(port, 4, std::to_string(forum.port()));
        const auto matches = [&expected](const std::string& line) {
            return expected.ends_with('\n') ? line + '\n' == expected : line.starts_with(expected);
        };
        while (next < lines.size() && !matches(lines[next]))
            ++next;
        EXPECT_LT(next, lines.size()) << "no line " << expected << " in:\n" << output;
        ++next;
    }
    for (const std::string& line : lines) {
        EXPECT_LT(line.size(), 2000u) << "a line without end: " << line.substr(0, 200);
        EXPECT_TRUE(platform::isPrintableText(QString::fromStdString(line))) << line;
    }
    EXPECT_EQ(receivedElsewhere(), std::vector<std::string>{});
    // A login the check could send (through the fields it found) is waited
    // for; one it could not is not.
    if (output.find("was not sent") != std::string::npos || output.find("has no submit control") != std::string::npos)
        EXPECT_FALSE(waitedAfterTheLogin) << "the check waited for a page after a login it could not send";
    EXPECT_EQ(output.find("demo123"), std::string::npos) << "the password was printed";
}

INSTANTIATE_TEST_SUITE_P(Pages, HostileLoginPageTest, ::testing::ValuesIn(HostilePageCases),
                         [](const auto& info) { return std::string(info.param.name); });
