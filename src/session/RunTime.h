#pragma once

#include "session/SessionView.h"

namespace session {

// The tick of Timer1: counts the ticks since start-up in RunSeconds, shows
// the whole minutes in Label5 and lets the account and password boxes be
// edited only while logged out.
class RunTime {
public:
    // runSeconds is the count to start from: 0 for the window.
    explicit RunTime(SessionView& view, int runSeconds = 0);

    void tick();
    int RunSeconds() const { return m_runSeconds; }

private:
    SessionView& m_view;
    int m_runSeconds;
};

}  // namespace session
