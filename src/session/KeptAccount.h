#pragma once

#include "session/Account.h"

#include <optional>

namespace session {

// The account of the login the session is making or holding: kept from
// logIn() until that login ends (a logout, a refusal, a login that cannot be
// sent), because the session sends it again by itself after an unanswered
// attempt or a drop. Wiped when it ends.
class KeptAccount {
public:
    void keep(Account account);
    void forget();
    const std::optional<Account>& get() const { return m_account; }
    // The name a greeting must show: empty when no login is kept, so a
    // welcome alone counts then.
    QString name() const { return m_account ? m_account->name : QString(); }

private:
    std::optional<Account> m_account;
};

}  // namespace session
