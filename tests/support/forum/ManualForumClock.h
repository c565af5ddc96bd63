#pragma once

#include <atomic>
#include <chrono>

namespace testing_support {

// The test forum's clock for the online-time credit, moved by hand so that a
// keep-alive earns exactly the time the test says has passed. Read on the
// server's thread, moved on the test's.
class ManualForumClock {
public:
    std::chrono::steady_clock::time_point now() const
    {
        return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(m_ticks.load()));
    }
    void advance(std::chrono::milliseconds by)
    {
        m_ticks += std::chrono::duration_cast<std::chrono::steady_clock::duration>(by).count();
    }

private:
    std::atomic<std::chrono::steady_clock::rep> m_ticks{0};
};

}  // namespace testing_support
