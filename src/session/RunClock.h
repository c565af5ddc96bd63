#pragma once

#include "session/SessionEvents.h"

namespace session {

// The run clock's tick: counts the seconds since start-up and reports them.
class RunClock {
public:
    // runSeconds is the count to start from: 0 for a new run.
    explicit RunClock(SessionEvents& events, int runSeconds = 0);

    void tick();
    int runSeconds() const { return m_runSeconds; }

private:
    SessionEvents& m_events;
    int m_runSeconds;
};

}  // namespace session
