#pragma once

#include "platform/CorePlatform.h"

#include <functional>

namespace service {

// The platform of one account. An unexpected error, which ends the
// window's program, ends only this account: the others stay online.
class AccountPlatform final : public platform::CorePlatform {
public:
    // endAccount is called inside the failing handler: it must only schedule
    // the end, for after the handler has returned.
    explicit AccountPlatform(std::function<void(int status)> endAccount);

    void endNow(int status) override;

private:
    std::function<void(int status)> m_endAccount;
};

}  // namespace service
