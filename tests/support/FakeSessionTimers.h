#pragma once

#include "FakeTimer.h"
#include "session/SessionTimers.h"

namespace testing_support {

// The session's timers as fakes, with their intervals and the run clock on,
// as the programs make them; a test fires them by hand.
struct FakeSessionTimers {
    FakeTimer runClock{session::SessionTimers::RunClockMilliseconds, true};
    FakeTimer keepAlive{session::SessionTimers::KeepAliveMilliseconds};
    FakeTimer settle{session::SessionTimers::SettleMilliseconds};
    FakeTimer loginAnswer{session::SessionTimers::LoginAnswerMilliseconds};
    FakeTimer retry{session::SessionTimers::RetryStepMilliseconds};
    const session::SessionTimers timers{runClock, keepAlive, settle, loginAnswer, retry};
};

}  // namespace testing_support
