/*
 * Checks how a ForumSession handles a reported page load, through the SessionTest fixture, whose
 * fakes all write into one event log. Each load is followed by a wait, and only then is the page
 * shown read for a login-page phrase and a welcome. The login-page phrase enables the login
 * button. A welcome while logged out makes the session visit the page's links, click those
 * matching the logout address, wait again, navigate to the login page and ask for the account
 * name. Loads can be held and are replayed in order on release, and the PageLoadFailure table
 * makes one fake step fail per row and expects the handling to go on with the next step.
 */
#include "SessionFixture.h"

namespace session_tests {
namespace {

// Event the fake desktop logs for each wait; the number is part of the expected text, so every
// expected list here depends on it.
const QString Sleep = QStringLiteral("sleep:3000");
// Event logged when the session tells the front end the login page is shown, which is what enables
// the login button.
const QString EnableLoginButton = loginPageEvent(LoginPage::Shown);
// Event logged when the session asks the front end for the account name, the last step after a
// return to the login page.
const QString FocusAccountName = QStringLiteral("accountNameWanted");

class PageLoadTest : public SessionTest {
protected:
    // Event the fake browser logs when sent to the forum's login address, as at the end of the
    // logout sequence below.
    QString navigateToLogin() const { return QStringLiteral("navigate:") + forumLoginUrl; }
};

TEST_F(PageLoadTest, AnEmptyPageEndsTheRunAfterTheFirstWait)
{
    // An empty text carries neither sign, so nothing follows the wait and the button keeps its
    // disabled state.
    forum.show().setText(QString());

    complete();

    EXPECT_EQ(events(), QStringList{Sleep});
    EXPECT_FALSE(view.loginButtonIsEnabled);
}

TEST_F(PageLoadTest, TheLoginPageEnablesTheLoginButtonAndALaterPageLeavesItEnabled)
{
    // Only the profile's login-page phrase counts here; the words before it are filler.
    forum.show().setText(QStringLiteral("用户名 密码 ") + Phrases.loginPage);
    complete();
    EXPECT_EQ(events(), (QStringList{Sleep, EnableLoginButton}));

    // A page without the login-page phrase does not disable the button again, and the enable event
    // stays at one across both loads.
    forum.show().setText(QStringLiteral("论坛首页"));
    complete();
    EXPECT_TRUE(view.loginButtonIsEnabled);
    EXPECT_EQ(events().count(EnableLoginButton), 1);
}

// A front end that is not ready yet (a window not painted) holds the
// handling: the pages loaded meanwhile are each handled on release, and
// later ones at once.
TEST_F(PageLoadTest, PagesLoadedWhileHeldAreHandledOnRelease)
{
    forum.show().setText(Phrases.loginPage);
    // Holding must come before the loads: the two completes below, each with its settle tick, are
    // kept back and log nothing yet.
    session().holdPageLoads();
    complete(QStringLiteral("http://forum.test/a"));
    complete(QStringLiteral("http://forum.test/b"));
    EXPECT_EQ(events(), QStringList{});
    EXPECT_FALSE(view.loginButtonIsEnabled);

    // Release replays the two held loads in their order, each with its own wait and judgment,
    // giving two wait/enable pairs.
    session().releasePageLoads();
    EXPECT_EQ(events(), (QStringList{Sleep, EnableLoginButton, Sleep, EnableLoginButton}));

    complete();
    // After release a load is handled at once, so one more wait makes three in all.
    EXPECT_EQ(events().count(Sleep), 3);
}

// The page is looked at only after the wait, whatever was shown when the
// load was reported.
TEST_F(PageLoadTest, ReadsThePageShownAfterTheFirstWait)
{
    // No document exists when the load is reported, and the callback puts the login page up only
    // during the first wait; the enable event therefore proves the page is read after the wait.
    forum.unload();
    desktop.duringSleep = [this](int) {
        if (desktop.sleeps.size() == 1)
            forum.show().setText(Phrases.loginPage);
    };

    complete(QStringLiteral("http://forum.test/frame.html"));

    EXPECT_EQ(events(), (QStringList{Sleep, EnableLoginButton}));
}

// A login the session does not track is logged out, whatever else the page shows.
TEST_F(PageLoadTest, LoggedOutWithAWelcomeLogsOutAndReturnsToTheLoginPage)
{
    FakeDocument& page = forum.show();
    // Both the welcome and the login-page phrase are present: the button is enabled first, then
    // the untracked welcome starts the logout scan.
    page.setText(Phrases.welcomeBack + QStringLiteral(" Abc ") + Phrases.loginPage);
    page.addLink(QStringLiteral("http://forum.test/space.php"));
    page.addLink(forumLogoutUrl + QStringLiteral("&formhash=5"));

    complete();

    // Every link is visited in document order, but only the one matching the logout address, here
    // with an extra formhash parameter, is clicked; after a second wait the session navigates to
    // the login page, asks for the account name and stays LoggedOut.
    EXPECT_EQ(events(), (QStringList{
                            Sleep,
                            EnableLoginButton,
                            QStringLiteral("visited:http://forum.test/space.php"),
                            QStringLiteral("visited:") + forumLogoutUrl + QStringLiteral("&formhash=5"),
                            QStringLiteral("click:") + forumLogoutUrl + QStringLiteral("&formhash=5"),
                            Sleep,
                            navigateToLogin(),
                            FocusAccountName,
                        }));
    EXPECT_EQ(view.state, SessionState::LoggedOut);
}

// Runs the same welcome page in each state that holds a login.
class WelcomeWhileTracked : public PageLoadTest, public ::testing::WithParamInterface<SessionState> {};

TEST_P(WelcomeWhileTracked, CausesNoScanAndNoNavigation)
{
    enterState(GetParam());
    FakeDocument& page = forum.show();
    page.setText(Phrases.welcomeBack + QStringLiteral(" Abc"));
    page.addLink(forumLogoutUrl);

    complete();

    // In a state that tracks the login the welcome is expected, so no visit, click or navigation
    // follows the wait, and with no login-page phrase the button is left alone.
    EXPECT_EQ(events(), QStringList{Sleep});
}

INSTANTIATE_TEST_SUITE_P(States, WelcomeWhileTracked, ::testing::Values(SessionState::LoggingIn, SessionState::Online));

// Failing steps are skipped and failing tests count as passed.
struct FailureCase {
    // Also the test's name suffix, through the name generator of the instantiation below.
    const char* name;
    // Entered before the session is built; the test expects the same state after the page is
    // handled.
    SessionState state;
    // Sets up the fakes for the failure; the table's captureless lambdas convert to this function
    // pointer.
    void (*arrange)(FakeBrowser& forum, FakeSessionEvents& view, const QString& logoutUrl);
    // Builds the expected log from the fixture's logout and login addresses, which are fixture
    // members and so out of reach of the static table.
    QStringList (*expectedEvents)(const QString& logoutUrl, const QString& loginUrl);
};

class PageLoadFailure : public PageLoadTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PageLoadFailure, ContinuesWithTheNextStep)
{
    const FailureCase& row = GetParam();
    enterState(row.state);
    row.arrange(forum, view, forumLogoutUrl);

    // One load with its settle tick drives the whole page handling, failures included.
    complete();

    EXPECT_EQ(events(), row.expectedEvents(forumLogoutUrl, forumLoginUrl));
    EXPECT_EQ(view.state, row.state);
    // A failed step must not take the program-ending path: no message box appears and endStatus
    // stays at -1 instead of an exit status.
    EXPECT_TRUE(desktop.messageBoxes.empty());
    EXPECT_EQ(desktop.endStatus, -1);
}

// Same event text as navigateToLogin, but free-standing, so the table's lambdas can use it.
QString navigate(const QString& url)
{
    return QStringLiteral("navigate:") + url;
}

// A page greeting a member while logged out, with links added by each row.
FakeDocument& untrackedLoginPage(FakeBrowser& forum)
{
    // Only the welcome phrase and no login-page phrase, so rows built on this page show no enable
    // event.
    FakeDocument& page = forum.show();
    page.setText(Phrases.welcomeBack);
    return page;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, PageLoadFailure,
    ::testing::Values(
        // Without a document every text test passes: enable, then scan (no
        // link count, so no link), wait, return to the login page.
        FailureCase{"NoDocumentInAnyState", SessionState::Online,
                    [](FakeBrowser& forum, FakeSessionEvents&, const QString&) { forum.unload(); },
                    [](const QString&, const QString& login) {
                        return QStringList{Sleep, EnableLoginButton, Sleep, navigate(login), FocusAccountName};
                    }},
        FailureCase{"NoBodyClicksTheLogoutLinksInAnyState", SessionState::LoggingIn,
                    [](FakeBrowser& forum, FakeSessionEvents&, const QString& logout) {
                        FakeDocument& page = forum.show();
                        // Without a body the text tests pass as they do without a document, yet
                        // the links are still read, so the logout link is visited and clicked even
                        // in LoggingIn.
                        page.hasBody = false;
                        page.addLink(logout);
                    },
                    [](const QString& logout, const QString& login) {
                        return QStringList{Sleep,  EnableLoginButton,  QStringLiteral("visited:") + logout,
                                           QStringLiteral("click:") + logout, Sleep, navigate(login), FocusAccountName};
                    }},
        FailureCase{"EnablingTheLoginButtonFails", SessionState::LoggedOut,
                    [](FakeBrowser& forum, FakeSessionEvents& view, const QString&) {
                        forum.show().setText(Phrases.loginPage + Phrases.welcomeBack);
                        // The front end refuses the enable, so no enable event is logged, and the
                        // welcome still leads back to the login page.
                        view.loginPageFails = true;
                    },
                    [](const QString&, const QString& login) {
                        return QStringList{Sleep, Sleep, navigate(login), FocusAccountName};
                    }},
        FailureCase{"LinkCountUnreadableSkipsTheScan", SessionState::LoggedOut,
                    [](FakeBrowser& forum, FakeSessionEvents&, const QString& logout) {
                        FakeDocument& page = untrackedLoginPage(forum);
                        page.addLink(logout);
                        // The link count cannot be read, so no link is visited even though a
                        // logout link is there.
                        page.failLinkCount();
                    },
                    [](const QString&, const QString& login) {
                        return QStringList{Sleep, Sleep, navigate(login), FocusAccountName};
                    }},
        // An unreadable address keeps the one read before it, and is clicked
        // when that one was a logout address.
        FailureCase{"UnreadableAddressKeepsThePreviousOne", SessionState::LoggedOut,
                    [](FakeBrowser& forum, FakeSessionEvents&, const QString& logout) {
                        FakeDocument& page = untrackedLoginPage(forum);
                        page.addUnreadableLink();
                        page.addLink(logout);
                        page.addUnreadableLink();
                        page.addLink(QStringLiteral("http://forum.test/index.php"));
                        page.addUnreadableLink();
                    },
                    [](const QString& logout, const QString& login) {
                        // Trace: the first unreadable link has no earlier address and logs an
                        // empty visit; the logout link is visited and clicked; the next unreadable
                        // one repeats the logout address and is clicked too, its click logged as
                        // "A"; index.php is visited but not clicked; the last unreadable one
                        // repeats index.php.
                        return QStringList{Sleep,
                                           QStringLiteral("visited:"),
                                           QStringLiteral("visited:") + logout,
                                           QStringLiteral("click:") + logout,
                                           QStringLiteral("visited:") + logout,
                                           QStringLiteral("click:A"),
                                           QStringLiteral("visited:http://forum.test/index.php"),
                                           QStringLiteral("visited:http://forum.test/index.php"),
                                           Sleep,
                                           navigate(login),
                                           FocusAccountName};
                    }},
        FailureCase{"AFailingClickGoesOnWithTheNextLink", SessionState::LoggedOut,
                    [](FakeBrowser& forum, FakeSessionEvents&, const QString& logout) {
                        FakeDocument& page = untrackedLoginPage(forum);
                        // The failing click is still logged, and the scan goes on to visit and
                        // click the second logout link.
                        page.addLink(logout + QStringLiteral("&a")).clickFails = true;
                        page.addLink(logout + QStringLiteral("&b"));
                    },
                    [](const QString& logout, const QString& login) {
                        return QStringList{Sleep,
                                           QStringLiteral("visited:") + logout + QStringLiteral("&a"),
                                           QStringLiteral("click:") + logout + QStringLiteral("&a"),
                                           QStringLiteral("visited:") + logout + QStringLiteral("&b"),
                                           QStringLiteral("click:") + logout + QStringLiteral("&b"),
                                           Sleep,
                                           navigate(login),
                                           FocusAccountName};
                    }},
        FailureCase{"AFailingNavigationStillMovesTheFocus", SessionState::LoggedOut,
                    [](FakeBrowser& forum, FakeSessionEvents&, const QString&) {
                        untrackedLoginPage(forum);
                        // The navigate event is logged even though it fails, and the request for
                        // the account name still follows it.
                        forum.navigateFails = true;
                    },
                    [](const QString&, const QString& login) {
                        return QStringList{Sleep, Sleep, navigate(login), FocusAccountName};
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace session_tests
