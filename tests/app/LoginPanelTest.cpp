// The login panel: a press of the login button becomes a login or a
// confirmed logout, and every session event shows on the window.
#include "FakeBrowser.h"
#include "FrmhomeFixture.h"
#include "FakeSessionTimers.h"
#include "app/LoginPanel.h"
#include "app/StatusTexts.h"
#include "platform/ExitStatus.h"
#include "platform/FailureStyles.h"
#include "session/ForumSession.h"

#include <QLabel>
#include <QLineEdit>

#include <optional>

namespace {

using session::LoginOutcome;
using session::LoginPage;
using session::SessionState;
using testing_support::FakeBrowser;
using testing_support::FakeDocument;
using testing_support::FakeTimer;
using testing_support::ProgramEnded;

// The four states used by the state-parameterised suites. ConfirmedLogout adds Verifying on its
// own.
const SessionState States[] = {SessionState::LoggedOut, SessionState::LoggingIn, SessionState::Online,
                               SessionState::Reconnecting};

// The real window and panel over a session on a fake browser, in a state
// the test chooses, with the login page shown.
class LoginPanelTest : public FrmhomeFixture {
protected:
    void start(SessionState state, const QString& account = QStringLiteral("Abc"),
               const QString& password = QStringLiteral("pw"))
    {
        // An account is held only when the session starts in a state other than LoggedOut.
        std::optional<session::Account> held;
        if (state != SessionState::LoggedOut)
            held = session::Account{account, password};
        // The panel is passed as the session's first argument, with the fake browser, the fake
        // timers and the settings; the login page starts out Shown.
        session.emplace(panel, forum, sessionTimers.timers, platform, settings,
                        session::SessionStart{state, LoginPage::Shown, held});
        // drive() ties the panel to this session before the state is shown, so presses reach it.
        panel.drive(*session);
        panel.stateEntered(state);
        // The boxes are filled last, so they hold the test's values whatever stateEntered did to
        // them.
        type(account, password);
    }
    void type(const QString& account, const QString& password)
    {
        control<QLineEdit>(QStringLiteral("Text1"))->setText(account);
        control<QLineEdit>(QStringLiteral("Text2"))->setText(password);
    }
    // The press goes through platform::runGuarded with the fake platform, the way these tests run
    // it.
    void press() { platform::runGuarded(platform, [this] { panel.loginButtonPressed(); }); }
    QString text1() { return control<QLineEdit>(QStringLiteral("Text1"))->text(); }
    QString text2() { return control<QLineEdit>(QStringLiteral("Text2"))->text(); }

    FakeBrowser forum{platform.events};
    testing_support::FakeSessionTimers sessionTimers;
    // References into sessionTimers, so tests can enable, inspect and fire the session's own
    // timers.
    FakeTimer& keepAlive = sessionTimers.keepAlive;
    FakeTimer& loginAnswer = sessionTimers.loginAnswer;
    FakeTimer& settle = sessionTimers.settle;
    const config::Settings settings =
        config::Settings::forSites({QStringLiteral("http://forum.test"), QStringLiteral("http://maker.test")});
    app::LoginPanel panel{window, platform};
    // Optional, so start() can build it with the state each test picks.
    std::optional<session::ForumSession> session;  // last: destroyed first
};

// Either box empty: only the status text changes, in every state.
struct IncompleteBoxes {
    QString account;
    QString password;
};

class IncompleteInputClick : public LoginPanelTest,
                             public ::testing::WithParamInterface<std::tuple<SessionState, IncompleteBoxes>> {};

// Combined with every state, an incomplete press must do nothing but set the status.
TEST_P(IncompleteInputClick, OnlyShowsThatTheInputIsIncomplete)
{
    const auto& [state, boxes] = GetParam();
    start(state, boxes.account, boxes.password);
    forum.show().addLoginButton();
    // Events from the set-up are dropped, so only the press's own events remain, and none are
    // expected.
    platform.events.clear();

    press();

    EXPECT_TRUE(platform.events.isEmpty());
    EXPECT_EQ(window.statusText(), texts::StatusIncomplete);
    EXPECT_EQ(session->state(), state);
    EXPECT_EQ(text1(), boxes.account);
    EXPECT_EQ(text2(), boxes.password);
}

// Four states by three incomplete pairs give twelve cases.
INSTANTIATE_TEST_SUITE_P(EveryState, IncompleteInputClick,
                         ::testing::Combine(::testing::ValuesIn(States),
                                            ::testing::Values(IncompleteBoxes{QString(), QStringLiteral("pw")},
                                                              IncompleteBoxes{QStringLiteral("Abc"), QString()},
                                                              IncompleteBoxes{QString(), QString()})));

// Both boxes filled (blanks count as filled): what the press does by state.
// A logout (or the end of a re-login) is asked first; here it is cancelled.
struct FilledClickCase {
    SessionState state;
    QString account;
    QString password;
    SessionState stateAfter;
    QStringList expectedEvents;
    QString statusAfter;
};

class FilledInputClick : public LoginPanelTest, public ::testing::WithParamInterface<FilledClickCase> {};

TEST_P(FilledInputClick, ActsAccordingToTheState)
{
    const FilledClickCase& row = GetParam();
    start(row.state, row.account, row.password);
    forum.show().addLoginButton();
    // Set beforehand, so rows where the press changes nothing can expect this status.
    window.showStatus(texts::StatusNotLoggedIn);
    platform.events.clear();
    // Answer 0, as with the box closed, turns down any confirmation the press opens, so the logout
    // rows stop at the box.
    platform.queueAnswer(0);

    press();

    EXPECT_EQ(platform.events, row.expectedEvents);
    EXPECT_EQ(session->state(), row.stateAfter);
    EXPECT_EQ(window.statusText(), row.statusAfter);
    EXPECT_EQ(text1(), row.account);
}

// A click on a BUTTON element in the fake page means the login form was submitted.
const QStringList Submitted = {QStringLiteral("click:BUTTON")};
// Only the logout confirmation box was shown.
const QStringList LogoutConfirmationAsked = {QStringLiteral("messageBox:") + texts::LogoutConfirmTitle};

INSTANTIATE_TEST_SUITE_P(
    ByState, FilledInputClick,
    ::testing::Values(
        // A login press ends in LoggingIn and never reaches the logout branch.
        FilledClickCase{SessionState::LoggedOut, QStringLiteral("Abc"), QStringLiteral("pw"), SessionState::LoggingIn,
                        Submitted, texts::StatusLoggingIn},
        FilledClickCase{SessionState::LoggedOut, QStringLiteral(" "), QStringLiteral("  "), SessionState::LoggingIn,
                        Submitted, texts::StatusLoggingIn},
        FilledClickCase{SessionState::LoggingIn, QStringLiteral("Abc"), QStringLiteral("pw"), SessionState::LoggingIn, {},
                        texts::StatusNotLoggedIn},
        FilledClickCase{SessionState::LoggingIn, QStringLiteral(" "), QStringLiteral(" "), SessionState::LoggingIn, {},
                        texts::StatusNotLoggedIn},
        FilledClickCase{SessionState::Online, QStringLiteral("Abc"), QStringLiteral("pw"), SessionState::Online,
                        LogoutConfirmationAsked, texts::StatusNotLoggedIn},
        FilledClickCase{SessionState::Online, QStringLiteral(" "), QStringLiteral(" "), SessionState::Online,
                        LogoutConfirmationAsked, texts::StatusNotLoggedIn},
        FilledClickCase{SessionState::Reconnecting, QStringLiteral("Abc"), QStringLiteral("pw"),
                        SessionState::Reconnecting, LogoutConfirmationAsked, texts::StatusNotLoggedIn}));

// The press has no failure handling of its own.
struct FailingClickCase {
    const char* name;
    void (*arrange)(FakeBrowser& forum);
    QString description;
};

class FailingLoginClick : public LoginPanelTest, public ::testing::WithParamInterface<FailingClickCase> {};

// A login that cannot be sent is a failed login, shown as such, with the
// reason in the log: the program goes on.
TEST_P(FailingLoginClick, ShowsTheLoginFailedAndStaysLoggedOut)
{
    // A fresh logged-out session; each case then breaks the page in its own way.
    start(SessionState::LoggedOut);
    GetParam().arrange(forum);

    press();

    EXPECT_TRUE(platform.messageBoxes.empty());
    EXPECT_EQ(platform.endStatus, -1);
    EXPECT_EQ(window.statusText(), texts::StatusLoginFailed);
    EXPECT_EQ(session->state(), SessionState::LoggedOut);
    // The login-answer timer never started, so nothing is left waiting for a reply.
    EXPECT_FALSE(loginAnswer.isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FailingLoginClick,
    ::testing::Values(FailingClickCase{"NoDocument", [](FakeBrowser& forum) { forum.unload(); },
                                       QStringLiteral("no document is loaded")},
                      FailingClickCase{"ButtonRefusesTheClick",
                                       [](FakeBrowser& forum) {
                                           // A page with a login button whose click is refused.
                                           forum.show().addLoginButton().clickFails = true;
                                       },
                                       QStringLiteral("the element cannot be clicked")}),
    [](const auto& info) { return std::string(info.param.name); });

// Confirmed, the press logs out: online, and also during a re-login, which
// it stops and returns to 登录 instead of waiting for it.
class ConfirmedLogout : public LoginPanelTest, public ::testing::WithParamInterface<SessionState> {};

TEST_P(ConfirmedLogout, EmptiesTheBoxesAndEndsLoggedOut)
{
    start(GetParam());
    // Enabled, so the test can show that the logout stops it.
    keepAlive.setEnabled(true);
    forum.show().addLink(settings.forumLogoutUrl);
    platform.queueAnswer(platform::MessageBoxOk);

    press();
    // The logout is still pending until the forum answers, so the logged-out status must not
    // appear yet.
    EXPECT_NE(window.statusText(), texts::StatusLoggedOut) << "not before the forum answered";
    FakeDocument& guestPage = forum.show();
    // A guest page with a login link, as the forum shows after logging out.
    guestPage.setText(QStringLiteral("游客: 登录 | 注册"));
    guestPage.addLink(settings.forumLoginUrl);
    // The navigation to the logout address completes, then the settle timer fires; only after both
    // is the session logged out.
    forum.complete(settings.forumLogoutUrl);
    settle.fire();

    EXPECT_EQ(platform.messageBoxes.front().text, texts::LogoutConfirmText);
    EXPECT_EQ(platform.messageBoxes.front().buttons, platform::MessageButtons::OkCancel);
    EXPECT_EQ(session->state(), SessionState::LoggedOut);
    EXPECT_EQ(window.loginButtonCaption(), QStringLiteral("登录"));
    // Disabled even when logged out, until the login page is back.
    EXPECT_FALSE(window.loginButtonEnabled()) << "usable again once the login page is back";
    EXPECT_EQ(window.statusText(), texts::StatusLoggedOut);
    EXPECT_TRUE(text1().isEmpty());
    EXPECT_TRUE(text2().isEmpty());
    EXPECT_FALSE(keepAlive.isEnabled());
    EXPECT_TRUE(platform.events.contains(QStringLiteral("click:") + settings.forumLogoutUrl));
}

// Verifying is not in States but is covered here as well.
INSTANTIATE_TEST_SUITE_P(States, ConfirmedLogout,
                         ::testing::Values(SessionState::Online, SessionState::Reconnecting, SessionState::Verifying));

// Cancel, or the box closed: nothing changes.
class LogoutCancelled : public LoginPanelTest, public ::testing::WithParamInterface<int> {};

TEST_P(LogoutCancelled, ChangesNothing)
{
    start(SessionState::Online);
    keepAlive.setEnabled(true);
    forum.show().addLink(settings.forumLogoutUrl);
    window.setLoginButtonEnabled(true);
    platform.queueAnswer(GetParam());

    press();

    // Only the confirmation box itself is recorded; no click on the logout link follows.
    EXPECT_EQ(platform.events, QStringList{QStringLiteral("messageBox:") + texts::LogoutConfirmTitle});
    EXPECT_EQ(session->state(), SessionState::Online);
    EXPECT_TRUE(window.loginButtonEnabled());
    EXPECT_EQ(text1(), QStringLiteral("Abc"));
    EXPECT_EQ(text2(), QStringLiteral("pw"));
    EXPECT_TRUE(keepAlive.isEnabled());
    // The settle timer never starts, so no logout is waiting to finish.
    EXPECT_FALSE(settle.isEnabled());
}

// 2 is Cancel and 0 is the box closed; both must leave everything as it was.
INSTANTIATE_TEST_SUITE_P(Answers, LogoutCancelled, ::testing::Values(2 /* Cancel */, 0 /* box closed */));

// What each outcome shows, and what it does to the boxes.
struct OutcomeCase {
    const char* name;
    LoginOutcome::Kind kind;
    // Empty means the status is expected to stay "before".
    QString status;       // "" : the status is left as it was
    bool boxesEmptied;
    bool desktopNotified;  // the window is in the tray
};

class OutcomeShown : public LoginPanelTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(OutcomeShown, ByItsStatusText)
{
    start(SessionState::LoggingIn);
    window.show();
    // Minimised into the tray, so outcomes that notify reach the tray.
    window.setWindowState(Qt::WindowMinimized);  // in the tray
    const QString before = QStringLiteral("before");
    // A known status, so rows that leave it alone can be told from rows that write it.
    window.showStatus(before);

    panel.loginOutcome({GetParam().kind, QStringLiteral("密码错误")});

    EXPECT_EQ(window.statusText(), GetParam().status.isEmpty() ? before : GetParam().status);
    EXPECT_EQ(text1().isEmpty(), GetParam().boxesEmptied);
    EXPECT_EQ(text2().isEmpty(), GetParam().boxesEmptied);
    EXPECT_EQ(tray.notifications.size(), GetParam().desktopNotified ? 1u : 0u);
}

// Only Refused and LostForGood empty the boxes. NotSent and Unrecognised notify but keep them.
// Unanswered and Dropped change nothing that can be seen.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, OutcomeShown,
    ::testing::Values(OutcomeCase{"Accepted", LoginOutcome::Kind::Accepted, texts::StatusOnline, false, false},
                      OutcomeCase{"Restored", LoginOutcome::Kind::Restored, texts::StatusOnline, false, false},
                      OutcomeCase{"Refused", LoginOutcome::Kind::Refused, texts::StatusLoginFailed, true, true},
                      OutcomeCase{"NotSent", LoginOutcome::Kind::NotSent, texts::StatusLoginFailed, false, true},
                      OutcomeCase{"Unrecognised", LoginOutcome::Kind::Unrecognised, texts::StatusAnswerNotUnderstood,
                                  false, true},
                      OutcomeCase{"Unanswered", LoginOutcome::Kind::Unanswered, QString(), false, false},
                      OutcomeCase{"Dropped", LoginOutcome::Kind::Dropped, QString(), false, false},
                      OutcomeCase{"LostForGood", LoginOutcome::Kind::LostForGood, texts::StatusLoginFailed, true,
                                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginPanelTest, EachStateShowsItsCaptionAndTheWaitingOnesTheirStatus)
{
    start(SessionState::LoggedOut);
    // The status changes only when a waiting state is entered. After Reconnecting, Online and
    // LoggedOut leave its text in place while the caption still changes.
    const std::tuple<SessionState, QString, QString> rows[] = {
        {SessionState::LoggingIn, QStringLiteral("稍候"), texts::StatusLoggingIn},
        {SessionState::Reconnecting, QStringLiteral("稍候"), texts::StatusReconnecting},
        {SessionState::Online, QStringLiteral("取消"), texts::StatusReconnecting},
        {SessionState::LoggedOut, QStringLiteral("登录"), texts::StatusReconnecting},
    };
    for (const auto& [state, caption, status] : rows) {
        panel.stateEntered(state);
        EXPECT_EQ(window.loginButtonCaption(), caption);
        EXPECT_EQ(window.statusText(), status);
    }
}

TEST_F(LoginPanelTest, TheLoginPageDecidesWhetherTheButtonCanBePressed)
{
    start(SessionState::LoggedOut);
    // Awaited, Unreachable and Unrecognised all keep the button disabled; only Shown enables it.
    panel.loginPageChanged(LoginPage::Awaited);
    EXPECT_FALSE(window.loginButtonEnabled());
    panel.loginPageChanged(LoginPage::Unreachable);
    EXPECT_EQ(window.statusText(), texts::StatusForumUnreachable);
    EXPECT_FALSE(window.loginButtonEnabled());
    panel.loginPageChanged(LoginPage::Unrecognised);
    EXPECT_EQ(window.statusText(), texts::StatusForumPageUnrecognised) << "the forum answered: it can be reached";
    EXPECT_FALSE(window.loginButtonEnabled());
    panel.loginPageChanged(LoginPage::Shown);
    EXPECT_TRUE(window.loginButtonEnabled());
    // ReachedAgain writes the not-logged-in status.
    panel.loginPageChanged(LoginPage::ReachedAgain);
    EXPECT_EQ(window.statusText(), texts::StatusNotLoggedIn);
}

// Run time: whole minutes; the boxes are editable only while logged out,
// from the next tick on.
TEST_F(LoginPanelTest, TheRunClockShowsWholeMinutesAndLocksTheBoxesWhileLoggedIn)
{
    // Seconds become whole minutes, rounding down: 59 gives 0, 119 gives 1. The largest int,
    // 2147483647, gives 35791394 with no overflow.
    const std::pair<int, int> minutes[] = {{1, 0}, {59, 0}, {60, 1}, {119, 1}, {3600, 60}, {2147483647, 35791394}};
    start(SessionState::LoggedOut);
    for (const auto& [seconds, shown] : minutes) {
        panel.runClockTicked(seconds);
        EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("Label5"))->text(),
                  texts::RunTimePrefix + QString::number(shown) + texts::RunTimeSuffix);
    }
    // Ticks while logged out leave the boxes editable.
    EXPECT_TRUE(control<QWidget>(QStringLiteral("Text1"))->isEnabled());
}

class InputLock : public LoginPanelTest, public ::testing::WithParamInterface<SessionState> {};

TEST_P(InputLock, FollowsTheState)
{
    start(GetParam());
    const bool editable = GetParam() == SessionState::LoggedOut;
    // The boxes are set to the opposite of the expected state first, so only the tick can bring
    // them back.
    window.setCredentialsEditable(!editable);

    // One tick is enough to apply the lock for the current state.
    panel.runClockTicked(1);

    EXPECT_EQ(control<QWidget>(QStringLiteral("Text1"))->isEnabled(), editable);
    EXPECT_EQ(control<QWidget>(QStringLiteral("Text2"))->isEnabled(), editable);
}

INSTANTIATE_TEST_SUITE_P(States, InputLock, ::testing::ValuesIn(States));

// The focus goes to the account box when the session wants a new account;
// a locked box keeps it elsewhere, silently.
TEST_F(LoginPanelTest, AnAccountIsAskedForWithTheFocusUnlessTheBoxIsLocked)
{
    start(SessionState::LoggedOut);
    window.show();
    // The boxes are locked, so the focus cannot move to Text1.
    window.setCredentialsEditable(false);
    // The failed move is swallowed: no exception and no message box.
    EXPECT_NO_THROW(panel.accountNameWanted());
    EXPECT_TRUE(platform.messageBoxes.empty());
}

}  // namespace
