// An online member whose login the forum forgets is logged in again by the
// program itself; outages are waited out, a refusal is final.
#include "CapturedLog.h"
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
    }

    void showMemberPage()
    {
        FakeDocument& page = forum.show();
        page.setText(Phrases.welcomeBack + QStringLiteral(" Abc"));
        page.addLink(forumLogoutUrl + QStringLiteral("&formhash=1"));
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

    fire(loginAnswer);

    EXPECT_EQ(view.state, SessionState::Reconnecting) << "not sent back to the login page retry";
    EXPECT_FALSE(retry.isEnabled());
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
    EXPECT_EQ(account->fieldValue, QStringLiteral("Abc"));
    EXPECT_EQ(password->fieldValue, QStringLiteral("s3cret"));
    EXPECT_EQ(view.state, SessionState::Reconnecting) << "the state still says the session logs in again";

    showMemberPage();
    complete();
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
    complete();

    EXPECT_EQ(view.state, SessionState::LoggedOut);
    EXPECT_EQ(view.outcomes.back().kind, Outcome::LostForGood);
    EXPECT_EQ(view.outcomes.back().detail, QStringLiteral("密码错误"));
    EXPECT_FALSE(keepAlive.isEnabled());

    // Later guest pages start nothing, and the failure page loses nothing more.
    complete();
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
    complete();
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

// A keep-alive reload that brings no page is tried again soon, on a
// growing schedule up to the keep-alive period, so a forum back after an
// outage is noticed within seconds.
TEST_F(LoginRecoveryTest, AReloadWithoutAPageIsRetriedSoonerThanTheNextPeriod)
{
    const auto refreshes = [this] { return int(events().count(QStringLiteral("refresh"))); };
    const int expectedSteps[] = {1, 2, 4, 6, 6};  // 10 s each: 10, 20, 40, 60, 60 s
    fire(keepAlive);
    for (int expected : expectedSteps) {
        forum.show();  // the reload failed: an empty page
        complete();
        EXPECT_EQ(view.state, SessionState::Online);
        const int before = refreshes();
        int steps = 0;
        while (refreshes() == before && steps < 100) {
            ++steps;
            retry.fire();
        }
        EXPECT_EQ(steps, expected);
    }
    showMemberPage();
    complete();
    EXPECT_FALSE(retry.isEnabled()) << "the member page ends the retries";
    EXPECT_EQ(view.keepAliveResults.back(), session::KeepAliveResult::StillGreeted);
}

// A page with neither the member's nor a guest's signs is not online: the
// session says so at once and loads the login page to find out.
class NeitherSign : public LoginRecoveryTest {
protected:
    NeitherSign()
    {
        fire(keepAlive);
        forum.show().setText(QStringLiteral("服务器繁忙"));
        complete();
    }
};

TEST_F(NeitherSign, IsNotOnlineAndLoadsTheLoginPage)
{
    EXPECT_EQ(view.state, SessionState::Verifying);
    EXPECT_EQ(navigationsToLogin(), 1);
    EXPECT_EQ(view.keepAliveResults, std::vector{session::KeepAliveResult::NoLongerGreeted});
    EXPECT_TRUE(view.outcomes.empty()) << "not a drop until the login page says so";
}

TEST_F(NeitherSign, ALoginFormThereIsADropAndTheLoginIsSentAgain)
{
    showLoginPage();
    complete(forumLoginUrl);

    EXPECT_EQ(view.lastOutcome(), Outcome::Dropped);
    EXPECT_EQ(view.state, SessionState::Reconnecting);
    EXPECT_EQ(submissions, 1);
    showMemberPage();
    complete();
    EXPECT_EQ(view.state, SessionState::Online);
    EXPECT_EQ(view.lastOutcome(), Outcome::Restored);
}

// The forum still shows the member: the page before was a member page the
// profile does not recognise. Online again, and the key is named once.
TEST_F(NeitherSign, TheMemberOnTheLoginPageIsOnlineAgainAndNamesTheKey)
{
    testing_support::CapturedLog log;
    showMemberPage();
    complete(forumLoginUrl);

    EXPECT_EQ(view.state, SessionState::Online);
    EXPECT_EQ(submissions, 0);
    EXPECT_EQ(log.lines().filter(QStringLiteral("check welcome-phrases")).size(), 1);
}

// Nothing recognisable on the login page either: the next attempt waits
// for the next keep-alive period, no sooner.
TEST_F(NeitherSign, NothingRecognisableWaitsForTheNextPeriod)
{
    forum.show().setText(QStringLiteral("服务器繁忙"));
    complete(forumLoginUrl);
    EXPECT_EQ(view.state, SessionState::Verifying);
    EXPECT_EQ(navigationsToLogin(), 1);

    fire(keepAlive);
    EXPECT_EQ(navigationsToLogin(), 2);
}

}  // namespace
}  // namespace session_tests
