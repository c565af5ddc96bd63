#pragma once

#include "session/CurrentState.h"
#include "session/SessionView.h"

namespace session {

// The run clock's tick: counts the seconds since start-up, shows the whole
// minutes and lets the account and password be edited only while logged out.
class RunClock {
public:
    // runSeconds is the count to start from: 0 for a new run.
    RunClock(SessionView& view, const CurrentState& state, int runSeconds = 0);

    void tick();
    int runSeconds() const { return m_runSeconds; }

private:
    SessionView& m_view;
    const CurrentState& m_state;
    int m_runSeconds;
};

}  // namespace session
