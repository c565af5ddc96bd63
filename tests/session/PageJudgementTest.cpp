#include "SessionFixture.h"

#include "CapturedLog.h"

namespace session_tests {
namespace {

const QString EnableLoginButton = loginPageEvent(LoginPage::Shown);
const QString FocusAccountName = QStringLiteral("accountNameWanted");

class PageJudgementTest : public SessionTest {
protected:
    QString navigateToLogin() const { return QStringLiteral("navigate:") + forumLoginUrl; }
};

TEST_F(PageJudgementTest, TheLoginPageEnablesTheLoginButtonOnceAndALaterPageLeavesItEnabled)
{
    forum.show().setText(QStringLiteral("用户名 密码 ") + Phrases.loginPage);
    complete();
    EXPECT_EQ(events(), QStringList{EnableLoginButton});

    forum.show().setText(QStringLiteral("论坛首页"));
    complete();
    forum.show().setText(Phrases.loginPage);
    complete();
    EXPECT_TRUE(view.loginButtonIsEnabled);
    EXPECT_EQ(events().count(EnableLoginButton), 1);
}

// The page is looked at only once it has settled, whatever was shown when
// the load was reported.
TEST_F(PageJudgementTest, ReadsThePageShownOnceItHasSettled)
{
    forum.unload();
    load(QStringLiteral("http://forum.test/frame.html"));
    EXPECT_TRUE(settle.isEnabled());
    EXPECT_EQ(events(), QStringList{});

    forum.show().setText(Phrases.loginPage);
    settle.fire();

    EXPECT_EQ(events(), QStringList{EnableLoginButton});
    EXPECT_FALSE(settle.isEnabled());
}

// A page that cannot be read changes nothing and ends nothing.
TEST_F(PageJudgementTest, APageThatCannotBeReadChangesNothing)
{
    forum.unload();
    complete();
    forum.show().hasBody = false;
    complete();

    EXPECT_EQ(events(), QStringList{});
    EXPECT_EQ(desktop.endStatus, -1);
}

// A login the session does not track is logged out, whatever else the page shows.
TEST_F(PageJudgementTest, LoggedOutWithAWelcomeLogsOutAndReturnsToTheLoginPage)
{
    FakeDocument& page = forum.show();
    page.setText(Phrases.welcomeBack + QStringLiteral(" Abc ") + Phrases.loginPage);
    page.addLink(QStringLiteral("http://forum.test/space.php"));
    page.addLink(forumLogoutUrl + QStringLiteral("&formhash=5"));

    complete();
    showGuestPage();
    logoutAnswered();

    EXPECT_EQ(events(), (QStringList{
                            EnableLoginButton,
                            QStringLiteral("visited:http://forum.test/space.php"),
                            QStringLiteral("visited:") + forumLogoutUrl + QStringLiteral("&formhash=5"),
                            QStringLiteral("click:") + forumLogoutUrl + QStringLiteral("&formhash=5"),
                            navigateToLogin(),
                            FocusAccountName,
                        }));
    EXPECT_EQ(view.state, SessionState::LoggedOut);
}

// A login that is still there after its logout (a logout link that does
// not work) is not logged out in a loop: it is reported, naming the key,
// and the login page is tried again on the growing schedule.
TEST_F(PageJudgementTest, ALeftoverLoginThatSurvivesItsLogoutIsReportedNotLooped)
{
    testing_support::CapturedLog log;
    auto showMemberPage = [this] {
        FakeDocument& page = forum.show();
        page.setText(Phrases.welcomeBack + QStringLiteral(" Abc"));
        page.addLink(forumLogoutUrl);
    };
    showMemberPage();
    complete(forumLoginUrl);
    showMemberPage();
    logoutAnswered();
    showMemberPage();
    complete(forumLoginUrl);
    complete(forumLoginUrl);

    EXPECT_EQ(events().count(QStringLiteral("click:") + forumLogoutUrl), 1);
    EXPECT_TRUE(retry.isEnabled());
    EXPECT_EQ(view.loginPage, LoginPage::Unrecognised);
    EXPECT_TRUE(log.contains(QStringLiteral("check logout-link"))) << log.lines().join(QLatin1Char('\n')).toStdString();
}

class WelcomeWhileOnline : public PageJudgementTest, public ::testing::WithParamInterface<SessionState> {};

TEST_P(WelcomeWhileOnline, CausesNoScanAndNoNavigation)
{
    enterState(GetParam());
    FakeDocument& page = forum.show();
    page.setText(Phrases.welcomeBack + QStringLiteral(" Abc"));
    page.addLink(forumLogoutUrl);

    complete();

    EXPECT_TRUE(events().filter(QStringLiteral("visited:")).isEmpty());
    EXPECT_TRUE(events().filter(QStringLiteral("navigate:")).isEmpty());
    EXPECT_EQ(view.state, SessionState::Online);
}

INSTANTIATE_TEST_SUITE_P(States, WelcomeWhileOnline, ::testing::Values(SessionState::LoggingIn, SessionState::Online));

}  // namespace
}  // namespace session_tests
