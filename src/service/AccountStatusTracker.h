#pragma once

#include "service/AccountProgress.h"
#include "service/AccountStatus.h"

#include <functional>

namespace service {

// Keeps one account's status from what its session reports, and hands a
// copy of it on after every change.
class AccountStatusTracker final : public AccountProgress {
public:
    using Changed = std::function<void(const AccountStatus&)>;

    AccountStatusTracker(const QString& account, Changed changed);

    void stateChanged(session::SessionState state) override;
    void loginRefused() override;
    void forumUnreachable() override;
    void loginPageUnrecognised() override;
    void loginDropped() override;
    void keepAliveReloaded(bool stillGreeted, const QString& result) override;
    void loggingOut() override;
    void loggedOut(bool confirmed) override;
    void ended(const QString& reason) override;

    const AccountStatus& status() const { return m_status; }

private:
    void enter(AccountStatus::State state, const QString& error = {});

    AccountStatus m_status;
    Changed m_changed;
};

}  // namespace service
