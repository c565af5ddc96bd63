// A login page that does not load (the forum is down, the network is not up
// yet) is loaded again after a growing delay while the program is logged out.
#include "CapturedLog.h"
#include "SessionFixture.h"

#include <QCoreApplication>

namespace session_tests {
namespace {

class LoginPageRetryTest : public SessionTest {
protected:
    // The login page's load failed: the engine shows an empty page at its address.
    void failLoginPage()
    {
        forum.show();
        complete(forumLoginUrl);
    }
    // Retry ticks until the next load of the login page; -1 when none within 100.
    int ticksUntilRetry()
    {
        const auto loads = [this] { return events().count(QStringLiteral("navigate:") + forumLoginUrl); };
        const auto before = loads();
        for (int tick = 1; tick <= 100; ++tick) {
            retry.fire();
            if (loads() > before)
                return tick;
        }
        return -1;
    }
};

TEST_F(LoginPageRetryTest, RetriesWithAGrowingDelayOfAtMostFiveMinutes)
{
    // One tick is 10 s: 10, 20, 40, 80, 160 s, then 300 s for good.
    const int expectedTicks[] = {1, 2, 4, 8, 16, 30, 30, 30};
    for (int expected : expectedTicks) {
        failLoginPage();
        EXPECT_EQ(view.loginPage, LoginPage::Unreachable);
        EXPECT_FALSE(view.loginButtonIsEnabled);
        EXPECT_EQ(ticksUntilRetry(), expected);
        EXPECT_FALSE(retry.isEnabled()) << "quiet while the new load is under way";
    }
}

TEST_F(LoginPageRetryTest, TheLoginPageEndsTheRetriesAndMakesTheLoginUsable)
{
    failLoginPage();
    failLoginPage();
    FakeDocument& page = forum.show();
    page.setText(Phrases.loginPage);
    complete(forumLoginUrl);

    EXPECT_EQ(view.loginPage, LoginPage::ReachedAgain);
    EXPECT_TRUE(view.loginButtonIsEnabled);
    EXPECT_FALSE(retry.isEnabled());
    failLoginPage();
    EXPECT_EQ(ticksUntilRetry(), 1) << "a later outage starts again from the shortest delay";
}

TEST_F(LoginPageRetryTest, TheLoginPageAtOnceLeavesTheStatusAlone)
{
    FakeDocument& page = forum.show();
    page.setText(Phrases.loginPage);
    complete(forumLoginUrl);

    EXPECT_EQ(view.loginPage, LoginPage::Shown);
    EXPECT_FALSE(retry.isEnabled());
}

// Only a failed login page while logged out is retried.
struct NoRetryCase {
    const char* name;
    SessionState state;
    const char* url;  // where the empty page was loaded from
};

class NoRetry : public LoginPageRetryTest, public ::testing::WithParamInterface<NoRetryCase> {};

TEST_P(NoRetry, LeavesTheStatusAndStartsNoTimer)
{
    enterState(GetParam().state);
    forum.show();
    complete(QString::fromLatin1(GetParam().url));

    EXPECT_FALSE(retry.isEnabled());
    EXPECT_NE(view.loginPage, LoginPage::Unreachable);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoRetry,
    ::testing::Values(NoRetryCase{"OtherAddress", SessionState::LoggedOut, "http://forum.test/index.php"},
                      NoRetryCase{"Online", SessionState::Online, "http://forum.test/logging.php?action=login"},
                      NoRetryCase{"LoggingIn", SessionState::LoggingIn, "http://forum.test/logging.php?action=login"}),
    [](const auto& info) { return std::string(info.param.name); });

// A login the forum never answers goes back to the login page when the
// answer timer's minute is over, whatever page (if any) came back.
class UnansweredLoginTest : public LoginPageRetryTest {
protected:
    UnansweredLoginTest()
    {
        enterState(SessionState::LoggingIn);
        loginAnswer.setEnabled(true);
        forum.show();  // the answer: an empty page, or none at all
    }

    void aMinutePasses() { fire(loginAnswer); }
};

TEST_F(UnansweredLoginTest, AMinuteWithoutAnAnswerGoesBackToTheLoginPageRetry)
{
    complete(forumLoginUrl);
    EXPECT_EQ(view.state, SessionState::LoggingIn);
    EXPECT_FALSE(retry.isEnabled());

    aMinutePasses();
    EXPECT_EQ(view.state, SessionState::LoggedOut);
    EXPECT_EQ(view.lastOutcome(), Outcome::Unanswered);
    EXPECT_EQ(view.loginPage, LoginPage::Unreachable);
    EXPECT_EQ(ticksUntilRetry(), 1) << "the login page is loaded again after the first delay";
}

// Whatever the login page's address shows instead of the login page is
// loaded again on the same schedule as a failed load: an error page with a
// body, any other page without the form, or a form without the phrase that
// marks the login page. The forum answered, so the standing says so, and
// one log line names the key of the profile that would change it.
struct RetriedPageCase {
    const char* name;
    const char* text;
    bool passwordInput;
    const char* keyLogged;
};

class RetriedPage : public LoginPageRetryTest, public ::testing::WithParamInterface<RetriedPageCase> {};

TEST_P(RetriedPage, IsLoadedAgainAndSaysTheForumAnsweredWithAnotherPage)
{
    const testing_support::CapturedLog log;
    for (int load = 0; load < 2; ++load) {
        FakeDocument& page = forum.show();
        page.setText(QString::fromUtf8(GetParam().text));
        if (GetParam().passwordInput)
            page.addElement(QStringLiteral("INPUT"), QStringLiteral("password")).type = QStringLiteral("password");
        complete(forumLoginUrl);

        EXPECT_EQ(view.loginPage, LoginPage::Unrecognised);
        EXPECT_FALSE(view.loginButtonIsEnabled);
        EXPECT_EQ(ticksUntilRetry(), 1 << load);
    }
    const QString key = QStringLiteral("check %1 ").arg(QString::fromUtf8(GetParam().keyLogged));
    EXPECT_EQ(log.lines().filter(key).size(), 1) << "logged once: " << log.lines().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Pages, RetriedPage,
    ::testing::Values(RetriedPageCase{"ErrorPage", "500 Internal Server Error", false, "login-page"},
                      RetriedPageCase{"Maintenance", "论坛维护中，请稍后访问", false, "login-page"},
                      RetriedPageCase{"GuestPage", "游客: 登录 | 注册", false, "login-page"},
                      RetriedPageCase{"FormWithoutThePhrase", "用户名 密码 忘记密码", true, "login-page-phrases"}),
    [](const auto& info) { return std::string(info.param.name); });

// A failed load is not an answer: the forum cannot be reached, and no key
// of the profile is to blame.
TEST_F(LoginPageRetryTest, AFailedLoadSaysTheForumCannotBeReachedAndBlamesNoKey)
{
    const testing_support::CapturedLog log;
    failLoginPage();
    EXPECT_EQ(view.loginPage, LoginPage::Unreachable);
    EXPECT_EQ(log.lines().filter(QStringLiteral("[forum] section")).size(), 0);
}

// After an unanswered login the user logs in again while the retry counts
// down: the login waits for the login page the retry brings, and the retry
// never cuts a login short.
TEST_F(UnansweredLoginTest, ALoginDuringTheRetryWaitsForTheLoginPageAndIsNeverAborted)
{
    aMinutePasses();
    ASSERT_EQ(view.state, SessionState::LoggedOut);
    forum.onNavigate = [this](const QString&) {
        FakeDocument& page = forum.show();
        page.setText(Phrases.loginPage);
        page.addLoginButton();
    };

    logIn();
    EXPECT_EQ(view.state, SessionState::LoggedOut) << "nothing is sent before the login page is back";
    ASSERT_EQ(ticksUntilRetry(), 1);
    complete(forumLoginUrl);
    QCoreApplication::processEvents();
    ASSERT_EQ(view.state, SessionState::LoggingIn);

    const qsizetype loads = events().count(QStringLiteral("navigate:") + forumLoginUrl);
    for (int tick = 0; tick < 40; ++tick)
        retry.fire();
    EXPECT_EQ(events().count(QStringLiteral("navigate:") + forumLoginUrl), loads);
    EXPECT_EQ(view.state, SessionState::LoggingIn);
}

// A login the forum never answered is sent again, once, when the login page is back.
TEST_F(UnansweredLoginTest, TheKeptLoginIsSentAgainOnTheNextLoginPage)
{
    aMinutePasses();
    ASSERT_EQ(view.state, SessionState::LoggedOut);
    FakeDocument& page = forum.show();
    page.setText(Phrases.loginPage);
    page.addLoginButton();

    complete(forumLoginUrl);
    QCoreApplication::processEvents();

    EXPECT_EQ(events().count(QStringLiteral("click:BUTTON")), 1);
    EXPECT_EQ(view.state, SessionState::LoggingIn);
}

}  // namespace
}  // namespace session_tests
