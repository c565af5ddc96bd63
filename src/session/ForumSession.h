#pragma once

#include "session/CurrentState.h"
#include "session/KeepAlive.h"
#include "session/Login.h"
#include "session/LoginPageRetry.h"
#include "session/LoginRecovery.h"
#include "session/Logout.h"
#include "session/LogoutLinkScan.h"
#include "session/OutcomeWatcher.h"
#include "session/PageLoadHandler.h"
#include "session/RunClock.h"
#include "session/SessionContext.h"
#include "session/UnansweredLogin.h"

#include <QMetaObject>

namespace session {

// The forum session: owns the session state, handles the ticks of its
// timers and every page the forum browser loads, and answers the login
// button. Each handler applies its own failure style:
// - the login button, the run clock, the keep-alive and the return to the
//   login page: a failure is an unexpected error (message box with its
//   description, then the program ends);
// - the outcome poll and the login page retry: a failure silently ends the tick
//   (a login the forum never answers goes back to the login page);
// - a loaded page: a failing step is skipped.
class ForumSession {
public:
    // Wires itself to the timers' ticks and the browser's loaded pages. The
    // timers and the browser must outlive the session.
    ForumSession(SessionView& view, browser::WebBrowser& forum, const SessionTimers& timers,
                 platform::Platform& platform, const platform::Settings& settings,
                 SessionState initialState = SessionState::LoggedOut);
    ~ForumSession();
    ForumSession(const ForumSession&) = delete;
    ForumSession& operator=(const ForumSession&) = delete;

    // The user pressed the login button: log in, or (while online) log out.
    void onLoginButton();

    // The timers' ticks, as the timers run them.
    void onRunClockTick();
    void onKeepAliveTick();
    void onOutcomePollTick();
    void onReturnToLoginTick();
    void onLoginPageRetryTick();

    SessionState state() const { return m_state.get(); }
    int runSeconds() const { return m_runClock.runSeconds(); }

    // For the exit path: clicks the page's logout links. Has no failure
    // handling of its own: a failing step throws, and the caller's guard
    // reports it.
    void clickLogoutLinks();

private:
    void loginButton();
    void onPageLoaded(const QString& url);

    CurrentState m_state;
    SessionContext m_context;
    LogoutLinkScan m_logoutLinkScan;
    Login m_login;
    LoginRecovery m_recovery;
    LoginPageRetry m_loginPageRetry;
    UnansweredLogin m_unansweredLogin;
    OutcomeWatcher m_outcomeWatcher;
    RunClock m_runClock;
    KeepAlive m_keepAlive;
    Logout m_logout;
    PageLoadHandler m_pageLoadHandler;
    QMetaObject::Connection m_pageLoads;
};

}  // namespace session
