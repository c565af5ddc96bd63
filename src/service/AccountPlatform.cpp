#include "service/AccountPlatform.h"

#include <chrono>

namespace service {

void InterruptibleWait::sleep(int milliseconds)
{
    std::unique_lock lock(m_mutex);
    m_sleeping = true;
    m_interrupted = false;
    m_wakeUp.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_interrupted; });
    m_sleeping = false;
}

void InterruptibleWait::interrupt()
{
    {
        const std::lock_guard lock(m_mutex);
        if (!m_sleeping)
            return;
        m_interrupted = true;
    }
    m_wakeUp.notify_all();
}

AccountPlatform::AccountPlatform(InterruptibleWait& wait, std::function<void(int status)> endAccount)
    : m_wait(wait)
    , m_endAccount(std::move(endAccount))
{
}

void AccountPlatform::sleep(int milliseconds)
{
    m_wait.sleep(milliseconds);
}

void AccountPlatform::endNow(int status)
{
    m_endAccount(status);
}

}  // namespace service
