#include "session/RunClock.h"

#include <limits>

namespace session {

RunClock::RunClock(SessionEvents& events, int runSeconds)
    : m_events(events)
    , m_runSeconds(runSeconds)
{
}

void RunClock::tick()
{
    // The count stops at its largest value instead of overflowing.
    if (m_runSeconds < std::numeric_limits<int>::max())
        ++m_runSeconds;
    m_events.runClockTicked(m_runSeconds);
}

}  // namespace session
