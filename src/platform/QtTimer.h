/*
 * Implements Timer with a coarse QTimer. Each timeout runs the handler set by onTick, and ticks
 * before onTick has set one do nothing.
 */
#pragma once

#include "platform/Timer.h"

#include <QTimer>

namespace platform {

class QtTimer final : public Timer {
public:
    explicit QtTimer(int intervalMilliseconds, bool on = false);

    void setEnabled(bool on) override;
    bool isEnabled() const override;
    int interval() const override;
    void onTick(std::function<void()> handler) override;

private:
    QTimer m_timer;
    std::function<void()> m_handler;
};

}  // namespace platform
