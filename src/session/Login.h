#pragma once

#include "session/Account.h"
#include "session/SessionContext.h"

#include <optional>

namespace session {

// Sends a login: writes the account name and the password into the forum's
// login form, presses its login button, starts the outcome poll and enters
// the waiting state. Failing browser operations throw.
class Login {
public:
    explicit Login(const SessionContext& context);

    // Returns why the engine would not send the form, or nothing when it
    // went (a page without a button counts as sent: the forum's next page
    // decides). whileWaiting is LoggingIn, or Reconnecting for the session's
    // own new login after a drop.
    std::optional<QString> send(const Account& account, SessionState whileWaiting);

private:
    void fillLoginForm(const Account& account);
    std::optional<QString> pressLoginButton();

    SessionContext m_context;
};

}  // namespace session
