#pragma once

#include "platform/Timer.h"

namespace testing_support {

// A timer that ticks only when the test calls fire(). Counts how often a
// running timer's period was (wrongly) restarted: it never is, by contract.
class FakeTimer final : public platform::Timer {
public:
    explicit FakeTimer(int intervalMilliseconds, bool on = false)
        : m_interval(intervalMilliseconds)
        , m_on(on)
    {
    }

    void setEnabled(bool on) override
    {
        if (on && !m_on)
            ++periodsStarted;
        m_on = on;
    }
    bool isEnabled() const override { return m_on; }
    int interval() const override { return m_interval; }
    void onTick(std::function<void()> handler) override { m_handler = std::move(handler); }

    // Runs the tick handler as the event loop would, when the timer is on.
    void fire()
    {
        if (m_on && m_handler)
            m_handler();
    }

    int periodsStarted = 0;  // off→on switches

private:
    int m_interval;
    bool m_on;
    std::function<void()> m_handler;
};

}  // namespace testing_support
