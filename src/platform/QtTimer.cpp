#include "platform/QtTimer.h"

namespace platform {

QtTimer::QtTimer(int intervalMilliseconds, bool on)
{
    m_timer.setInterval(intervalMilliseconds);
    m_timer.setTimerType(Qt::CoarseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
        if (m_handler)
            m_handler();
    });
    setEnabled(on);
}

void QtTimer::setEnabled(bool on)
{
    if (!on) {
        m_timer.stop();
        return;
    }
    // QTimer::start() restarts the period of a running timer; a timer that is
    // switched on again while on must keep its period.
    if (!m_timer.isActive())
        m_timer.start();
}

bool QtTimer::isEnabled() const
{
    return m_timer.isActive();
}

int QtTimer::interval() const
{
    return m_timer.interval();
}

void QtTimer::onTick(std::function<void()> handler)
{
    m_handler = std::move(handler);
}

}  // namespace platform
