#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <stdexcept>

namespace bench {

// Runs the event loop, sleeping while there is nothing to do, until done()
// holds or the time is up; whether done() holds.
inline bool runEventsUntilDone(const std::function<bool()>& done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    QTimer wakeUp;  // makes the blocking wait below return at the deadline
    wakeUp.setSingleShot(true);
    wakeUp.start(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The same, but a load that never ends fails the benchmark instead of
// hanging it.
inline void runEventsUntil(const std::function<bool()>& done, int timeoutMs = 30000)
{
    if (!runEventsUntilDone(done, timeoutMs))
        throw std::runtime_error("timed out waiting for a page");
}

// Handles events as they come for this long. An event loop that lags
// behind (thousands of accounts on one thread) sees the timer late: it gets
// a minute more before this counts as a hang.
inline void runEventsFor(int milliseconds)
{
    bool elapsed = false;
    QTimer::singleShot(milliseconds, [&elapsed] { elapsed = true; });
    runEventsUntil([&elapsed] { return elapsed; }, 2 * milliseconds + 60000);
}

}  // namespace bench
