/*
 * Request threads sleep until their own deadline, which is arrival plus the current delay. One
 * condition variable, guarded by one mutex, wakes them whenever the delay changes or a release
 * happens.
 */
#include "HoldBack.h"

namespace testing_support {

void HoldBack::setDelay(std::chrono::milliseconds delay)
{
    {
        const std::lock_guard lock(m_mutex);
        m_delay = delay;
    }
    m_changed.notify_all();
}

bool HoldBack::wait(Clock::time_point arrival)
{
    std::unique_lock lock(m_mutex);
    while (!m_released) {
        // A delay past the clock's range holds until it changes.
        const auto range = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::time_point::max() - arrival);
        // Adding such a delay to arrival would overflow the time point, so the thread waits
        // without a deadline until setDelay or release.
        if (m_delay >= range) {
            m_changed.wait(lock);
            continue;
        }
        const Clock::time_point due = arrival + m_delay;
        if (Clock::now() >= due)
            return true;
        m_changed.wait_until(lock, due);
    }
    return false;
}

void HoldBack::release()
{
    {
        const std::lock_guard lock(m_mutex);
        m_released = true;
    }
    m_changed.notify_all();
}

void HoldBack::resume()
{
    const std::lock_guard lock(m_mutex);
    m_released = false;
}

}  // namespace testing_support
