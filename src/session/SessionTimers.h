#pragma once

#include "platform/Timer.h"

namespace session {

// The timers that drive the session. Their owner creates them with these
// intervals, the run clock on and the others off; the session switches them
// and handles their ticks.
struct SessionTimers {
    static constexpr int RunClockMilliseconds = 1000;
    static constexpr int KeepAliveMilliseconds = 60000;
    static constexpr int OutcomePollMilliseconds = 1000;
    static constexpr int ReturnToLoginMilliseconds = 3000;
    static constexpr int LoginPageRetryMilliseconds = 10000;

    platform::Timer& runClock;       // counts the run time and locks the boxes while logged in
    platform::Timer& keepAlive;      // reloads the forum page while online
    platform::Timer& outcomePoll;    // reads the forum's answer to a login
    platform::Timer& returnToLogin;  // one tick after a logout: back to the login page
    platform::Timer& loginPageRetry; // counts down to the next try of a login page that did not load
};

}  // namespace session
