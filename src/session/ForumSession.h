#pragma once

#include "browser/contract/WebBrowser.h"
#include "platform/Platform.h"
#include "config/Settings.h"
#include "session/Account.h"
#include "session/LogoutLinkScan.h"
#include "session/PageVerdict.h"
#include "session/SessionEvents.h"
#include "session/SessionTimers.h"

#include <QMetaObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace session {

// Where a session begins: logged out and waiting for the login page, as
// both programs start. Tests begin in other states, holding a login.
struct SessionStart {
    SessionState state = SessionState::LoggedOut;
    LoginPage loginPage = LoginPage::Awaited;
    std::optional<Account> login;  // the login being made or held, outside LoggedOut
};

// The forum session, one per account, as one state machine: it owns the
// session state, the standing of the login page, the recovery step, the
// kept account and every timer it runs. Every state and transition is in
// ForumSession.cpp. It never blocks: the waits (a loaded page settles for
// 3 s before it is judged, the forum gets 3 s to answer a logout) are timed
// states, so one thread serves any number of sessions and a window never
// freezes. The window and the service drive it alike through logIn(),
// logOut() and logOutNow(); it reports through SessionEvents only, each
// event once, when it happens. A failing browser operation in a tick is an
// unexpected error: the platform shows it and ends the program (the window)
// or the account (the service).
//
// What arrives while a wait runs:
// - another page load while a page settles: the newest page is judged, 3 s
//   after it loaded;
// - a page load while a logout waits for its answer: it is that answer;
// - logOut() or logOutNow(): acts at once, cancelling the settling page;
// - logIn() while logged out: kept, and sent once the login page is judged.
class ForumSession {
public:
    // Called once when the logout on the way out is over.
    using ExitLogoutDone = std::function<void(LogoutResult result)>;

    // Wires itself to the timers' ticks and the browser's loaded pages. The
    // events, timers, browser and platform must outlive the session.
    ForumSession(SessionEvents& events, browser::WebBrowser& forum, const SessionTimers& timers,
                 platform::Platform& platform, const config::Settings& settings, SessionStart start = {});
    ~ForumSession();
    ForumSession(const ForumSession&) = delete;
    ForumSession& operator=(const ForumSession&) = delete;

    // Logs the account in: at once while logged out with the login page
    // shown, else as soon as the login page is shown. A login already being
    // made or held is left alone.
    void logIn(Account account);
    // The user's logout, from any state but LoggedOut: stops any recovery.
    void logOut();
    // On the way out: ends a login being made or held through the page's
    // logout link and calls done once the forum's answer is judged (at once
    // when there is nothing to end). A second call while one is under way
    // changes nothing.
    void logOutNow(ExitLogoutDone done);

    // The session's log lines carry this tag (the service's account name).
    void tagLogLines(const QString& tag) { m_logTag = tag; }

    SessionState state() const { return m_state; }
    LoginPage loginPage() const { return m_loginPage; }
    int runSeconds() const { return m_runSeconds; }

private:
    // What the settle timer's one tick will do.
    enum class Wait {
        None,
        PageToSettle,  // a page loaded: it is judged once it has settled
        LogoutAnswer,  // a logout link was clicked: the forum's answer is judged
    };
    // Who asked for the logout under way.
    enum class LogoutFor { User, Exit, UntrackedLogin };
    // How the session is getting back to a usable state by itself.
    enum class Recovery {
        None,
        RetryingLoginPage,  // the login page did not come: the retry counts down to its next load
        RetryingReload,     // a keep-alive reload brought no page: the retry counts down to the next one
        WaitingForPeriod,   // reconnecting or verifying: the next keep-alive period brings the next attempt
        AwaitingLoginPage,  // reconnecting or verifying: the login page was requested
        AwaitingNewAnswer,  // reconnecting: the new login was sent from the login page
    };

    // Ticks and loads, as the event loop delivers them.
    void onPageLoaded(const QString& url);
    void onSettled();
    void onKeepAliveTick();
    void onLoginAnswerTick();
    void onRetryTick();
    void onRunClockTick();

    // The judgement of a settled page, by state.
    void judgeSettledPage();
    void judgeWhileLoggedOut(const PageVerdict& page);
    void judgeLoginAnswer(const PageVerdict& page);
    void judgeWhileOnline(const PageVerdict& page);
    void judgeWhileRecovering(const PageVerdict& page);
    void judgeLogoutAnswer();

    // Transitions.
    void enter(SessionState next);
    void setLoginPage(LoginPage standing);
    void loginPageReached();
    void sendKeptLogin(SessionState whileWaiting);
    std::optional<QString> sendLogin(const Account& account);
    void goOnline(const PageVerdict& page, LoginOutcome::Kind how);
    void refuse(const QString& phrase);
    void giveUpUnrecognisedAnswer(const PageVerdict& page);
    void noticeDrop();
    void startVerifying(const PageVerdict& page);
    void requestLoginPageForAttempt();
    void loseForGood(LoginOutcome::Kind kind, const QString& detail);
    void scheduleLoginPageRetry(const QString& why, LoginPage standing);
    void scheduleReloadRetry();
    int startRetry(Recovery step, int longestSeconds);
    void reportLoginPageMismatch(const PageVerdict& page);
    void startLogout(LogoutFor reason);
    void finishLogout(LogoutResult result);
    void stopEverything();
    void forgetAccount();
    // Off, then on: a new period from now.
    static void restart(platform::Timer& timer);

    // Sign tests in one place, as the profile defines them.
    bool showsMemberSigns(const PageVerdict& page) const;
    bool showsGuestSigns(const PageVerdict& page) const;
    PageVerdict judgeCurrentPage() const;
    void guarded(const std::function<void()>& step);

    QString m_logTag;
    SessionEvents& m_events;
    browser::WebBrowser& m_forum;
    const SessionTimers m_timers;
    platform::Platform& m_platform;
    const config::Settings& m_settings;
    LogoutLinkScan m_logoutLinkScan;

    SessionState m_state;
    LoginPage m_loginPage;
    std::optional<Account> m_account;  // the login being made or held; wiped when it ends
    Wait m_wait = Wait::None;
    Recovery m_recovery = Recovery::None;
    LogoutFor m_logoutFor = LogoutFor::User;
    ExitLogoutDone m_exitDone;
    int m_runSeconds = 0;

    QString m_loadedUrl;  // the address of the page loaded last
    std::shared_ptr<const browser::PageSigns> m_sentFrom;  // the page the waiting login was sent from
    bool m_reloadPending = false;      // the page being loaded is a keep-alive reload
    bool m_answerArrived = false;      // a page loaded since the logout link was clicked
    bool m_confirmationSent = false;   // the logout's confirmation form was submitted
    int m_logoutWaits = 0;             // settle periods the logout has waited for its answer
    int m_failures = 0;                // failed loads in a row of the page being retried
    int m_retryStepsLeft = 0;          // retry timer steps until the next load
    int m_attempts = 0;                // new logins since a drop
    bool m_attemptedThisPeriod = false;
    bool m_untrackedLogoutTried = false;  // a login this program did not make was logged out once
    // Each way the forum's pages differ from the profile is logged once.
    bool m_loginPageMismatchLogged = false;
    bool m_memberPageMismatchLogged = false;
    QMetaObject::Connection m_pageLoads;
};

}  // namespace session
