#pragma once

#include "session/SessionContext.h"

namespace session {

// The login the user asks for with the login button while logged out: writes
// the account name and the password into the forum's login form, presses its
// login button and starts the outcome poll. Failing browser operations throw.
class Login {
public:
    explicit Login(const SessionContext& context);

    // Shows status once the form is sent. Returns false when the engine
    // refused to send it; the status then says the login failed.
    bool fillAndSubmit(const QString& status);

private:
    void fillLoginForm();
    // False when the engine refused to send the form; the user sees the
    // login fail.
    bool pressLoginButton();

    SessionContext m_context;
};

}  // namespace session
