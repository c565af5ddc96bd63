#pragma once

#include "session/LoginPageRetry.h"
#include "session/LoginRecovery.h"
#include "session/SessionContext.h"

#include <optional>

namespace session {

// Watches, at each outcome poll, for a login the forum never answers: the
// forum or the network went away between the login page and the
// submission, the answer is an error page without the forum's phrases, or
// the login page had no button to press. Without it the session would wait
// in LoggingIn for ever, with a login button that does nothing. After
// LoginPageRetry::UnansweredLoginSeconds on the platform's clock the login
// page retry takes over. A new login after a drop is not watched here: it
// is tried again at every keep-alive period by LoginRecovery.
class UnansweredLogin {
public:
    UnansweredLogin(const SessionContext& context, const LoginRecovery& recovery, LoginPageRetry& loginPageRetry);

    void outcomePollTick();

private:
    SessionContext m_context;
    const LoginRecovery& m_recovery;
    LoginPageRetry& m_loginPageRetry;
    std::optional<double> m_waitingSince;  // the platform's clock at the first tick of the wait
};

}  // namespace session
