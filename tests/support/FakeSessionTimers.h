#pragma once

#include "FakeTimer.h"
#include "session/SessionTimers.h"

namespace testing_support {

// The session's timers as fakes, with their intervals and the run clock on,
// as the programs make them; a test fires them by hand.
struct FakeSessionTimers {
    FakeTimer runClock{session::SessionTimers::RunClockMilliseconds, true};
    FakeTimer keepAlive{session::SessionTimers::KeepAliveMilliseconds};
    FakeTimer outcomePoll{session::SessionTimers::OutcomePollMilliseconds};
    FakeTimer returnToLogin{session::SessionTimers::ReturnToLoginMilliseconds};
    FakeTimer loginPageRetry{session::SessionTimers::LoginPageRetryMilliseconds};
    const session::SessionTimers timers{runClock, keepAlive, outcomePoll, returnToLogin, loginPageRetry};
};

}  // namespace testing_support
