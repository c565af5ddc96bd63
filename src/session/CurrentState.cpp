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
    }
    return "unknown";
}

CurrentState::CurrentState(SessionView& view, SessionState initial)
    : m_view(view)
    , m_state(initial)
{
}

void CurrentState::enter(SessionState next)
{
    if (next != m_state)
        qCDebug(sessionLog) << "state:" << describe(m_state) << "->" << describe(next);
    m_state = next;
    m_view.showState(next);
}

}  // namespace session
