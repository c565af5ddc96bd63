/*
 * Holds the session state and the login-page standing, and reports each change to SessionEvents.
 */
#include "session/CurrentState.h"

#include "session/SessionLog.h"

namespace session {

const char* describe(SessionState state)
{
    switch (state) {
    case SessionState::LoggedOut:
        return "logged out";
    case SessionState::LoggingIn:
        return "logging in";
    case SessionState::Online:
        return "online";
    case SessionState::Reconnecting:
        return "reconnecting";
    }
    return "unknown";
}

CurrentState::CurrentState(SessionEvents& events, SessionState initial, LoginPage loginPage)
    : m_events(events)
    , m_state(initial)
    , m_loginPage(loginPage)
{
}

void CurrentState::enter(SessionState next)
{
    // Only a real change is logged, but stateEntered is sent on every call, even when the state
    // stays the same.
    if (next != m_state)
        qCDebug(sessionLog) << "state:" << describe(m_state) << "->" << describe(next);
    m_state = next;
    m_events.stateEntered(next);
}

void CurrentState::setLoginPage(LoginPage loginPage)
{
    // ReachedAgain is reported as given but kept as Shown.
    m_loginPage = loginPage == LoginPage::ReachedAgain ? LoginPage::Shown : loginPage;
    m_events.loginPageChanged(loginPage);
}

}  // namespace session
