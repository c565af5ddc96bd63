#pragma once

#include "session/SessionState.h"
#include "session/SessionView.h"

namespace session {

// The session's one current state. Every change is shown on the view at
// once, so the login button's caption always matches the state.
class CurrentState {
public:
    CurrentState(SessionView& view, SessionState initial);

    SessionState get() const { return m_state; }
    bool is(SessionState state) const { return m_state == state; }
    void enter(SessionState next);

private:
    SessionView& m_view;
    SessionState m_state;
};

}  // namespace session
