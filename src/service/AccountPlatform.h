#pragma once

#include "platform/CorePlatform.h"

#include <condition_variable>
#include <functional>
#include <mutex>

namespace service {

// A blocking wait that another thread can cut short: the service stopping
// does not want an account to finish a page's settling wait before it logs
// out. Only a wait in progress is cut; the next one (the logout's own wait,
// which gives the forum its time) runs in full.
class InterruptibleWait {
public:
    void sleep(int milliseconds);
    // Any thread.
    void interrupt();

private:
    std::mutex m_mutex;
    std::condition_variable m_wakeUp;
    bool m_sleeping = false;
    bool m_interrupted = false;
};

// The platform of one account's thread. Its waits block that thread only.
// An unexpected error, which ends the window's program, ends only this
// account: the others stay online.
class AccountPlatform final : public platform::CorePlatform {
public:
    // endAccount is called inside the failing handler: it must only schedule
    // the end, for after the handler has returned.
    AccountPlatform(InterruptibleWait& wait, std::function<void(int status)> endAccount);

    void sleep(int milliseconds) override;
    void endNow(int status) override;

private:
    InterruptibleWait& m_wait;
    std::function<void(int status)> m_endAccount;
};

}  // namespace service
