#include "service/RestingPoll.h"

namespace service {

RestingPoll::RestingPoll(platform::Timer& ticks, std::function<bool()> mayRest)
    : m_ticks(ticks)
    , m_mayRest(std::move(mayRest))
    , m_on(ticks.isEnabled())
{
}

// Switched on while resting: the session wants the poll for something new
// (a login was submitted), so it ticks again.
void RestingPoll::setEnabled(bool on)
{
    m_on = on;
    if (!on) {
        m_resting = false;
        m_ticks.setEnabled(false);
        return;
    }
    wake();
}

void RestingPoll::onTick(std::function<void()> handler)
{
    m_handler = std::move(handler);
    if (m_handler)
        m_ticks.onTick([this] { tick(); });
    else
        m_ticks.onTick({});
}

void RestingPoll::pageLoaded()
{
    if (m_on)
        wake();
}

void RestingPoll::tick()
{
    m_handler();
    if (m_on && m_mayRest()) {
        m_resting = true;
        m_ticks.setEnabled(false);
    }
}

void RestingPoll::wake()
{
    m_resting = false;
    m_ticks.setEnabled(true);
}

}  // namespace service
