#include "session/RunClock.h"

#include "session/SessionTexts.h"

#include <limits>

namespace session {

RunClock::RunClock(SessionView& view, const CurrentState& state, int runSeconds)
    : m_view(view)
    , m_state(state)
    , m_runSeconds(runSeconds)
{
}

void RunClock::tick()
{
    // The count stops at its largest value instead of overflowing.
    if (m_runSeconds < std::numeric_limits<int>::max())
        ++m_runSeconds;
    const int minutes = m_runSeconds / 60;
    m_view.showRunTime(texts::RunTimePrefix + QString::number(minutes) + texts::RunTimeSuffix);
    m_view.setCredentialsEditable(m_state.is(SessionState::LoggedOut));
}

}  // namespace session
