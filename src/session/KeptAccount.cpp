/*
 * Holds at most one account and wipes its password through credentials::wipe whenever that account
 * is replaced or dropped.
 */
#include "session/KeptAccount.h"

#include "credentials/SecretText.h"

namespace session {

void KeptAccount::keep(Account account)
{
    // The previous account's password is wiped before the new account takes its place.
    forget();
    m_account = std::move(account);
}

void KeptAccount::forget()
{
    if (m_account)
        credentials::wipe(m_account->password);
    m_account.reset();
}

}  // namespace session
