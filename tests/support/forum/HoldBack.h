#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace testing_support {

// Holds a server's threads back before they answer, as a slow site does. The
// delay may change at run time: a request already waiting is answered once
// the new delay, counted from its arrival, has passed. A stopping server
// releases every wait, so that stopping never waits for a delay.
class HoldBack {
public:
    using Clock = std::chrono::steady_clock;

    void setDelay(std::chrono::milliseconds delay);

    // Waits until the delay has passed since arrival. Returns false when it
    // was cut short by release().
    bool wait(Clock::time_point arrival);

    // Lets every wait go at once, and every later one until resume().
    void release();
    void resume();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::chrono::milliseconds m_delay{0};
    bool m_released = false;
};

}  // namespace testing_support
