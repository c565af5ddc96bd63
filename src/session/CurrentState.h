#pragma once

#include "session/SessionEvents.h"
#include "session/SessionState.h"

namespace session {

// The session's one current state, and where the login page stands. Every
// change is reported at once, so what the front ends show always matches.
class CurrentState {
public:
    CurrentState(SessionEvents& events, SessionState initial, LoginPage loginPage);

    SessionState get() const { return m_state; }
    bool is(SessionState state) const { return m_state == state; }
    void enter(SessionState next);

    LoginPage loginPage() const { return m_loginPage; }
    void setLoginPage(LoginPage loginPage);

private:
    SessionEvents& m_events;
    SessionState m_state;
    LoginPage m_loginPage;
};

}  // namespace session
