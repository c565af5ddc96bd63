#pragma once

#include "platform/QtTimer.h"
#include "session/SessionTimers.h"

namespace session {

// The session's timers on Qt's event loop, with their intervals and the run
// clock on, as the window and each account of the service run them. Made
// and used on one thread. A benchmark may shorten the keep-alive period.
struct QtSessionTimers {
    explicit QtSessionTimers(int keepAliveMilliseconds = SessionTimers::KeepAliveMilliseconds)
        : keepAlive(keepAliveMilliseconds)
    {
    }

    platform::QtTimer runClock{SessionTimers::RunClockMilliseconds, true};
    platform::QtTimer keepAlive;
    platform::QtTimer settle{SessionTimers::SettleMilliseconds};
    platform::QtTimer loginAnswer{SessionTimers::LoginAnswerMilliseconds};
    platform::QtTimer retry{SessionTimers::RetryStepMilliseconds};
    const SessionTimers timers{runClock, keepAlive, settle, loginAnswer, retry};
};

}  // namespace session
