// A login page that does not load (the forum is down, the network is not up
// yet) is loaded again after a growing delay while the program is logged out.
#include "SessionFixture.h"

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
            loginPageRetry.fire();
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
        EXPECT_EQ(view.status, texts::StatusForumUnreachable);
        EXPECT_FALSE(view.loginButtonIsEnabled);
        EXPECT_EQ(ticksUntilRetry(), expected);
        EXPECT_FALSE(loginPageRetry.isEnabled()) << "quiet while the new load is under way";
    }
}

TEST_F(LoginPageRetryTest, TheLoginPageEndsTheRetriesAndMakesTheLoginUsable)
{
    failLoginPage();
    failLoginPage();
    FakeDocument& page = forum.show();
    page.setText(forum_phrases::LoginPage);
    complete(forumLoginUrl);

    EXPECT_EQ(view.status, texts::StatusNotLoggedIn);
    EXPECT_TRUE(view.loginButtonIsEnabled);
    EXPECT_FALSE(loginPageRetry.isEnabled());
    failLoginPage();
    EXPECT_EQ(ticksUntilRetry(), 1) << "a later outage starts again from the shortest delay";
}

TEST_F(LoginPageRetryTest, TheLoginPageAtOnceLeavesTheStatusAlone)
{
    FakeDocument& page = forum.show();
    page.setText(forum_phrases::LoginPage);
    view.status = texts::StatusLoggedOut;
    complete(forumLoginUrl);

    EXPECT_EQ(view.status, texts::StatusLoggedOut);
    EXPECT_FALSE(loginPageRetry.isEnabled());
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

    EXPECT_FALSE(loginPageRetry.isEnabled());
    EXPECT_NE(view.status, texts::StatusForumUnreachable);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoRetry,
    ::testing::Values(NoRetryCase{"OtherAddress", SessionState::LoggedOut, "http://forum.test/index.php"},
                      NoRetryCase{"Online", SessionState::Online, "http://forum.test/logging.php?action=login"},
                      NoRetryCase{"LoggingIn", SessionState::LoggingIn, "http://forum.test/logging.php?action=login"}),
    [](const auto& info) { return std::string(info.param.name); });

// A login the forum never answers goes back to the login page after a
// minute on the platform's clock, whatever page (if any) came back.
class UnansweredLoginTest : public LoginPageRetryTest {
protected:
    UnansweredLoginTest()
    {
        enterState(SessionState::LoggingIn);
        outcomePoll.setEnabled(true);
        forum.show();  // the answer: an empty page, or none at all
    }

    // An outcome poll tick after this many seconds of waiting.
    void pollAfter(double seconds)
    {
        desktop.clock += seconds;
        fire(outcomePoll);
    }
};

TEST_F(UnansweredLoginTest, AMinuteWithoutAnAnswerGoesBackToTheLoginPageRetry)
{
    pollAfter(0);
    pollAfter(59);
    EXPECT_EQ(view.state, SessionState::LoggingIn);
    EXPECT_FALSE(loginPageRetry.isEnabled());

    pollAfter(1);
    EXPECT_EQ(view.state, SessionState::LoggedOut);
    EXPECT_EQ(view.status, texts::StatusForumUnreachable);
    EXPECT_EQ(ticksUntilRetry(), 1) << "the login page is loaded again after the first delay";
}

}  // namespace
}  // namespace session_tests
