#pragma once

#include "platform/Timer.h"

namespace session {

// The timers that drive the session. Their owner creates them with these
// intervals, the run clock on and the others off; only the session switches
// them and handles their ticks. The session switches off a one-shot timer
// (settle, login answer) in its own tick.
struct SessionTimers {
    static constexpr int RunClockMilliseconds = 1000;
    static constexpr int KeepAliveMilliseconds = 60000;
    static constexpr int SettleMilliseconds = 3000;
    static constexpr int LoginAnswerMilliseconds = 60000;
    static constexpr int RetryStepMilliseconds = 10000;

    platform::Timer& runClock;     // counts the run time, once a second
    platform::Timer& keepAlive;    // reloads the forum page while a login is held
    platform::Timer& settle;       // one tick: a loaded page has settled, or the forum has had its time to answer a logout
    platform::Timer& loginAnswer;  // one tick: a sent login was not answered in time
    platform::Timer& retry;        // counts down, in steps, to the next load of a page that did not come
};

}  // namespace session
