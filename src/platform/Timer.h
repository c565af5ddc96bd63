#pragma once

#include <functional>

namespace platform {

// A timer with a fixed interval and an on/off switch. Switching on a timer
// that is already on leaves its running period alone; only off-then-on starts
// a new period.
class Timer {
public:
    virtual ~Timer() = default;

    virtual void setEnabled(bool on) = 0;
    virtual bool isEnabled() const = 0;
    virtual int interval() const = 0;

    // The handler that runs on every tick.
    virtual void onTick(std::function<void()> handler) = 0;
};

}  // namespace platform
