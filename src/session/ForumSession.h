#pragma once

#include "session/Account.h"
#include "session/CurrentPage.h"
#include "session/CurrentState.h"
#include "session/KeptAccount.h"
#include "session/Login.h"
#include "session/Logout.h"
#include "session/LogoutLinkScan.h"
#include "session/OutcomeWatcher.h"
#include "session/PageLoadHandler.h"
#include "session/Recovery.h"
#include "session/RunClock.h"
#include "session/SessionContext.h"

#include <QMetaObject>
#include <QObject>
#include <QStringList>

#include <optional>

namespace session {

// Where a session begins: logged out and waiting for the login page, as
// both programs start. Tests begin in other states, holding a login.
struct SessionStart {
    SessionState state = SessionState::LoggedOut;
    LoginPage loginPage = LoginPage::Awaited;
    std::optional<Account> login;  // the login being made or held, outside LoggedOut
};

// The forum session, one per account: owns the session state, handles the
// ticks of its timers and every page the forum browser loads, and is driven
// alike by the window and the service through logIn(), logOut() and
// logOutNow(). It reports through SessionEvents only. Each handler applies
// its own failure style:
// - logIn() and logOut(), the run clock, the keep-alive and the return to
//   the login page: a failure is an unexpected error (their caller's guard
//   shows it; the timers' handlers are guarded here);
// - the outcome poll and the login page retry: a failure silently ends the tick;
// - a loaded page: a failing step is skipped.
class ForumSession {
public:
    // Wires itself to the timers' ticks and the browser's loaded pages. The
    // events, timers, browser and platform must outlive the session.
    ForumSession(SessionEvents& events, browser::WebBrowser& forum, const SessionTimers& timers,
                 platform::Platform& platform, const platform::Settings& settings, SessionStart start = {});
    ~ForumSession();
    ForumSession(const ForumSession&) = delete;
    ForumSession& operator=(const ForumSession&) = delete;

    // Logs the account in: at once while logged out with the login page
    // shown, else as soon as the login page is shown. A login already being
    // made or held is left alone.
    void logIn(Account account);
    // The user's logout, from any state but LoggedOut: stops any recovery.
    void logOut();
    // On the way out: see Logout::logOutNow.
    std::optional<QString> logOutNow();

    // A front end not ready to show what a loaded page does (a window not
    // painted yet: the page's handling blocks the thread for its wait) holds
    // the handling of loaded pages. Those that arrive meanwhile are handled
    // on release, in the order they came.
    void holdPageLoads();
    void releasePageLoads();

    // The timers' ticks, as the timers run them.
    void onRunClockTick();
    void onKeepAliveTick();
    void onOutcomePollTick();
    void onReturnToLoginTick();
    void onLoginPageRetryTick();

    SessionState state() const { return m_state.get(); }
    int runSeconds() const { return m_runClock.runSeconds(); }

private:
    void onPageLoaded(const QString& url);
    void handlePageLoad(const QString& url);
    bool mayLogInOnThisPage();
    void logInOnThisPage();
    void sendKeptLogin();

    CurrentState m_state;
    CurrentPage m_page;
    KeptAccount m_account;
    SessionContext m_context;
    LogoutLinkScan m_logoutLinkScan;
    Login m_login;
    Recovery m_recovery;
    OutcomeWatcher m_outcomeWatcher;
    RunClock m_runClock;
    Logout m_logout;
    PageLoadHandler m_pageLoadHandler;
    QMetaObject::Connection m_pageLoads;
    bool m_pageLoadsHeld = false;
    QStringList m_heldPageLoads;  // their addresses
    QObject m_afterPageLoad;  // what waits for the end of a page load's handling; gone with the session
};

}  // namespace session
