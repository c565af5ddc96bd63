// The test forum in each dialect, driven with plain HTTP requests: where it
// logs members in and out, and how it words a welcome and a refusal.
#include "DemoOptions.h"
#include "TestForum.h"

#include <gtest/gtest.h>
#include <httplib.h>

using testing_support::ForumCharset;
using testing_support::ForumDialect;
using testing_support::TestForum;
using testing_support::TestForumOptions;

namespace {

// One dialect's expectations: the paths it serves and exact fragments its pages must contain.
struct DialectCase {
    ForumDialect dialect;
    std::string loginTarget;   // the login page and the login's POST
    std::string logoutTarget;  // the logout link, without its formhash
    std::string welcome;       // what a login of demo shows
    std::string refusal;       // what a wrong password shows
    std::string submitControl; // how the login form submits
};

// Names a case by its dialect rather than by dumping its strings.
void PrintTo(const DialectCase& given, std::ostream* out)
{
    *out << testing_support::dialectName(given.dialect);
}

// Seed and Older share the logging.php paths but differ in wording and in the submit control
// (button against input). Newer serves login and logout under member.php.
const DialectCase DialectCases[] = {
    {ForumDialect::Seed, "/logging.php?action=login", "/logging.php?action=logout",
     "欢迎回来，demo。现在将转入登录前页面。", "登录失败，密码错误，您还可以尝试 4 次。",
     "<button class=\"submit\" type=\"submit\" name=\"loginsubmit\""},
    {ForumDialect::Older, "/logging.php?action=login", "/logging.php?action=logout",
     "欢迎您回来，demo。现在将转入登录前页面。", "用户名无效或密码错误，现在将以游客身份转入论坛首页。",
     "<input class=\"submit\" type=\"submit\" name=\"loginsubmit\""},
    {ForumDialect::Newer, "/member.php?mod=logging&action=login", "/member.php?mod=logging&action=logout",
     "欢迎您回来，中级会员 demo，现在将转入登录前页面", "登录失败，您还可以尝试 4 次",
     "<button class=\"submit\" type=\"submit\" name=\"loginsubmit\""},
};

class ForumDialectTest : public ::testing::TestWithParam<DialectCase> {
protected:
    // Each test builds its own UTF-8 forum, so the bodies can be searched byte for byte with the
    // UTF-8 literals of the table.
    ForumDialectTest()
    {
        TestForumOptions options;
        options.charset = ForumCharset::Utf8;
        options.dialect = GetParam().dialect;
        forum = std::make_unique<TestForum>(options);
        client = std::make_unique<httplib::Client>(forum->baseUrl());
    }

    // Posts the login form for demo with the forum's current formhash. The Result is empty when no
    // answer came.
    httplib::Result logIn(const std::string& password)
    {
        return client->Post(GetParam().loginTarget, httplib::Params{{"formhash", forum->formhash()},
                                                                    {"username", "demo"},
                                                                    {"password", password},
                                                                    {"loginsubmit", "true"}});
    }

    std::unique_ptr<TestForum> forum;
    std::unique_ptr<httplib::Client> client;
};

// Escapes every & as &amp;, the way a link address appears inside an href. The search restarts at
// at + 1, which skips the inserted "amp;", so no & is escaped twice. For example "a&b&c" becomes
// "a&amp;b&c", then the next search from 2 finds the & at 7, giving "a&amp;b&amp;c".
std::string htmlAttribute(std::string text)
{
    for (std::size_t at = text.find('&'); at != std::string::npos; at = text.find('&', at + 1))
        text.replace(at, 1, "&amp;");
    return text;
}

}  // namespace

TEST_P(ForumDialectTest, ServesItsLoginPageAtItsAddress)
{
    const DialectCase& given = GetParam();
    // Both addresses are the base URL plus the dialect's target.
    EXPECT_EQ(forum->loginUrl(), forum->baseUrl() + given.loginTarget);
    EXPECT_EQ(forum->logoutUrl(), forum->baseUrl() + given.logoutTarget);
    const httplib::Result page = client->Get(given.loginTarget);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    // A text that every dialect's login page carries.
    EXPECT_NE(page->body.find("找回密码"), std::string::npos);
    // The body is printed on failure so a mismatched control can be seen.
    EXPECT_NE(page->body.find(given.submitControl), std::string::npos) << page->body;
}

TEST_P(ForumDialectTest, WelcomesInItsWordsAndLogsOutThroughItsLink)
{
    const DialectCase& given = GetParam();
    // demo123 is demo's password on this forum.
    const httplib::Result welcome = logIn("demo123");
    ASSERT_TRUE(welcome);
    EXPECT_NE(welcome->body.find(given.welcome), std::string::npos) << welcome->body;
    // The forum's own state must agree with the welcome page.
    ASSERT_TRUE(forum->isLoggedIn("demo"));
    // In the page the link is relative and HTML-escaped, with the formhash added. For example
    // "/logging.php?action=logout" becomes "logging.php?action=logout&amp;formhash=" followed by
    // the hash.
    const std::string logoutLink = htmlAttribute(given.logoutTarget.substr(1)) + "&amp;formhash=" + forum->formhash();
    EXPECT_NE(welcome->body.find("href=\"" + logoutLink + "\""), std::string::npos) << welcome->body;

    const std::string cookie = welcome->get_header_value("Set-Cookie");
    // Only the name=value part of Set-Cookie, the text before the first ';', is sent back, and the
    // request itself uses the unescaped target.
    const httplib::Result out = client->Get(given.logoutTarget + "&formhash=" + forum->formhash(),
                                            httplib::Headers{{"Cookie", cookie.substr(0, cookie.find(';'))}});
    ASSERT_TRUE(out);
    // The logout with the login's cookie must end demo's login on the forum.
    EXPECT_FALSE(forum->isLoggedIn("demo"));
}

TEST_P(ForumDialectTest, RefusesInItsWords)
{
    const httplib::Result refusal = logIn("wrong");
    ASSERT_TRUE(refusal);
    EXPECT_NE(refusal->body.find(GetParam().refusal), std::string::npos) << refusal->body;
    // A refused login must leave no login behind.
    EXPECT_FALSE(forum->isLoggedIn("demo"));
}

// Tests are named by the dialect name instead of by index.
INSTANTIATE_TEST_SUITE_P(Dialects, ForumDialectTest, ::testing::ValuesIn(DialectCases),
                         [](const auto& info) { return std::string(testing_support::dialectName(info.param.dialect)); });

TEST(DemoOptions, TakesEachDialectByNameAndNoOther)
{
    std::string error;
    // With no --dialect the forum is Seed.
    EXPECT_EQ(parseDemoOptions({}, error)->dialect, ForumDialect::Seed);
    for (const ForumDialect dialect : {ForumDialect::Seed, ForumDialect::Older, ForumDialect::Newer})
        EXPECT_EQ(parseDemoOptions({"--dialect", testing_support::dialectName(dialect)}, error)->dialect, dialect);
    EXPECT_FALSE(parseDemoOptions({"--dialect", "Newer"}, error));
    // Errors use the exact form "invalid argument: <option> <value>".
    EXPECT_EQ(error, "invalid argument: --dialect Newer");
}

TEST(DemoOptions, TakesEachVariantByNameOnceOrMoreAndNoOther)
{
    std::string error;
    // With no --variant nothing is enabled.
    EXPECT_EQ(parseDemoOptions({}, error)->variants, testing_support::ForumVariants{});
    std::vector<std::string> arguments;
    for (const std::string& name : testing_support::variantNames()) {
        const auto one = parseDemoOptions({"--variant", name}, error);
        ASSERT_TRUE(one) << error;
        // A single name enables exactly that variant.
        EXPECT_EQ(testing_support::enabledVariantNames(one->variants), std::vector<std::string>{name});
        // Every name is given twice. Repeats are accepted, and each variant is still listed once,
        // in the order of variantNames.
        arguments.insert(arguments.end(), {"--variant", name, "--variant", name});
    }
    EXPECT_EQ(testing_support::enabledVariantNames(parseDemoOptions(arguments, error)->variants),
              testing_support::variantNames());
    // An unknown name refuses the whole argument list.
    EXPECT_FALSE(parseDemoOptions({"--variant", "login_box"}, error));
    EXPECT_EQ(error, "invalid argument: --variant login_box");
}
