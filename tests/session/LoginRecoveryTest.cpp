// An online member whose login the forum forgets is logged in again by the
// program itself; outages are waited out, a refusal is final.
#include "SessionFixture.h"

namespace session_tests {
namespace {

class LoginRecoveryTest : public SessionTest {
protected:
    LoginRecoveryTest()
    {
        enterState(SessionState::Online, QStringLiteral("Abc"), QStringLiteral("s3cret"));
        loginPageShown();
        keepAlive.setEnabled(true);
        outcomePoll.setEnabled(true);
    }

    void showMemberPage()
    {
        FakeDocument& page = forum.show();
        page.setText(Phrases.welcomeBack + QStringLiteral(" Abc"));
        page.addLink(forumLogoutUrl + QStringLiteral("&formhash=1"));
    }
    // The forum to a guest: a link to the login page.
    void showGuestPage()
    {
        FakeDocument& page = forum.show();
        page.setText(QStringLiteral("游客: 登录 | 注册"));
        page.addLink(forumLoginUrl);
    }
    void showLoginPage()
    {
        FakeDocument& page = forum.show();
        page.setText(Phrases.loginPage);
        account = &page.addElement(QStringLiteral("INPUT"), QStringLiteral("username"));
        password = &page.addElement(QStringLiteral("INPUT"), QStringLiteral("password"));
        password->type = QStringLiteral("password");
        page.addLoginButton().onClick = [this] { ++submissions; };
    }
    int navigationsToLogin() const { return int(desktop.events.count(QStringLiteral("navigate:") + forumLoginUrl)); }

    FakeElement* account = nullptr;
    FakeElement* password = nullptr;
    int submissions = 0;
};

TEST_F(LoginRecoveryTest, ANewLoginWithoutAnAnswerIsLeftToTheKeepAlivePeriods)
{
    showGuestPage();
    complete();
    ASSERT_EQ(view.state, SessionState::Reconnecting);

    fire(outcomePoll);
    desktop.clock += 600;
    fire(outcomePoll);

    EXPECT_EQ(view.state, SessionState::Reconnecting) << "not sent back to the login page retry";
    EXPECT_FALSE(loginPageRetry.isEnabled());
}

TEST_F(LoginRecoveryTest, ADroppedLoginIsLoggedInAgainWithTheKeptAccount)
{
    showGuestPage();
    complete();
    EXPECT_EQ(view.state, SessionState::Reconnecting);
    EXPECT_EQ(view.lastOutcome(), Outcome::Dropped);
    EXPECT_EQ(navigationsToLogin(), 1);

    showLoginPage();
    complete(forumLoginUrl);
    EXPECT_EQ(submissions, 1);
    EXPECT_EQ(account->value, QStringLiteral("Abc"));
    EXPECT_EQ(password->value, QStringLiteral("s3cret"));
    EXPECT_EQ(view.state, SessionState::Reconnecting) << "the state still says the session logs in again";

    showMemberPage();
    fire(outcomePoll);
    EXPECT_EQ(view.state, SessionState::Online);
    EXPECT_EQ(view.lastOutcome(), Outcome::Restored);
    EXPECT_TRUE(keepAlive.isEnabled());
}

// Pages that do not show the forum to a guest leave the session online.
struct NotADropCase {
    const char* name;
    void (*show)(FakeDocument& page, const QString& loginUrl);
};

class NotADrop : public LoginRecoveryTest, public ::testing::WithParamInterface<NotADropCase> {};

TEST_P(NotADrop, KeepsTheSessionOnline)
{
    GetParam().show(forum.show(), forumLoginUrl);
    complete(forumLoginUrl);
    fire(keepAlive);

    EXPECT_EQ(view.state, SessionState::Online);
    EXPECT_EQ(navigationsToLogin(), 0);
    EXPECT_TRUE(events().contains(QStringLiteral("refresh"))) << "the keep-alive goes on reloading";
}

INSTANTIATE_TEST_SUITE_P(
    Pages, NotADrop,
    ::testing::Values(
        NotADropCase{"EmptyPageOfAFailedLoad", [](FakeDocument&, const QString&) {}},
        NotADropCase{"BusyPageWithoutGuestView",
                     [](FakeDocument& page, const QString&) { page.setText(QStringLiteral("服务器繁忙")); }},
        NotADropCase{"MemberPageWithALoginLink",
                     [](FakeDocument& page, const QString& loginUrl) {
                         page.setText(Phrases.welcomeBack + QStringLiteral(" Abc"));
                         page.addLink(loginUrl);
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginRecoveryTest, APasswordInputAloneShowsTheGuestView)
{
    FakeDocument& page = forum.show();
    page.setText(QStringLiteral("请先登录"));
    page.addElement(QStringLiteral("INPUT"), QStringLiteral("pw")).type = QStringLiteral("password");
    complete();

    EXPECT_EQ(view.state, SessionState::Reconnecting);
    EXPECT_EQ(navigationsToLogin(), 1);
}

TEST_F(LoginRecoveryTest, ARefusedNewLoginEndsTheSessionForGood)
{
    showGuestPage();
    complete();
    showLoginPage();
    complete(forumLoginUrl);
    forum.show().setText(QStringLiteral("密码错误"));
    fire(outcomePoll);

    EXPECT_EQ(view.state, SessionState::LoggedOut);
    EXPECT_EQ(view.outcomes.back().kind, Outcome::LostForGood);
    EXPECT_EQ(view.outcomes.back().detail, QStringLiteral("密码错误"));
    EXPECT_FALSE(keepAlive.isEnabled());

    // Later guest pages start nothing, and the failure page's repeats lose nothing more.
    fire(outcomePoll);
    showGuestPage();
    complete();
    EXPECT_EQ(view.state, SessionState::LoggedOut);
    EXPECT_EQ(submissions, 1);
    EXPECT_EQ(events().count(outcomeEvent(Outcome::LostForGood, QStringLiteral("密码错误"))), 1);
}

TEST_F(LoginRecoveryTest, ANewLoginWithoutAnAnswerIsTriedAgainAtTheNextPeriod)
{
    showGuestPage();
    complete();
    ASSERT_EQ(navigationsToLogin(), 1);
    forum.show();  // the login page did not load
    complete(forumLoginUrl);
    fire(outcomePoll);
    EXPECT_EQ(navigationsToLogin(), 1) << "nothing more within the period";

    fire(keepAlive);
    EXPECT_EQ(navigationsToLogin(), 2);
    EXPECT_FALSE(events().contains(QStringLiteral("refresh"))) << "the period serves the new attempt";
    showLoginPage();
    complete(forumLoginUrl);
    EXPECT_EQ(submissions, 1);
    EXPECT_EQ(view.state, SessionState::Reconnecting);
}

TEST_F(LoginRecoveryTest, AtMostOneNewLoginPerKeepAlivePeriod)
{
    showGuestPage();
    complete();
    showLoginPage();
    complete(forumLoginUrl);
    showMemberPage();
    fire(outcomePoll);
    ASSERT_EQ(view.state, SessionState::Online);

    // The forum drops the login again before the period is over.
    showGuestPage();
    complete();
    EXPECT_EQ(view.state, SessionState::Reconnecting);
    EXPECT_EQ(view.lastOutcome(), Outcome::Dropped);
    EXPECT_EQ(navigationsToLogin(), 1);

    fire(keepAlive);
    EXPECT_EQ(navigationsToLogin(), 2);
}

TEST_F(LoginRecoveryTest, ALoginPageThatWillNotTakeThePasswordGivesUp)
{
    showGuestPage();
    complete();
    FakeDocument& page = forum.show();
    page.setText(Phrases.loginPage);
    page.addElement(QStringLiteral("INPUT"), QStringLiteral("password")).type = QStringLiteral("password");
    page.addLoginButton().onClick = [] {
        throw browser::SubmissionRefused("the form would send the password to another host");
    };
    complete(forumLoginUrl);

    EXPECT_EQ(view.state, SessionState::LoggedOut);
    EXPECT_EQ(view.lastOutcome(), Outcome::LostForGood);
    EXPECT_EQ(view.outcomes.back().detail, QStringLiteral("the form would send the password to another host"));
    EXPECT_FALSE(keepAlive.isEnabled());
}

// The front ends hear how each keep-alive reload came back, from the page
// verdict, and nothing for a page that no reload brought.
TEST_F(LoginRecoveryTest, EachKeepAliveReloadReportsWhatItBroughtBack)
{
    using session::KeepAliveResult;
    showMemberPage();
    complete();
    EXPECT_TRUE(view.keepAliveResults.empty()) << "a page no reload brought is no keep-alive";

    fire(keepAlive);
    showMemberPage();
    complete();
    fire(keepAlive);
    forum.show();  // a failed load: an empty page
    complete();
    fire(keepAlive);
    showGuestPage();
    complete();

    EXPECT_EQ(view.keepAliveResults, (std::vector<KeepAliveResult>{KeepAliveResult::StillGreeted, KeepAliveResult::NoPage,
                                                                   KeepAliveResult::NoLongerGreeted}));
}

}  // namespace
}  // namespace session_tests
