#pragma once

#include "session/SessionContext.h"

namespace session {

// The login branch of the click of Command1: writes the account name and the
// password into the forum's login form, submits it and starts the outcome
// watcher. Failing browser operations throw.
class LoginSubmission {
public:
    explicit LoginSubmission(const SessionContext& context);

    void fillAndSubmit();

private:
    void fillLoginForm();

    SessionContext m_context;
};

}  // namespace session
