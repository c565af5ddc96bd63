#pragma once

#include "session/LogoutLinkScan.h"
#include "session/SessionContext.h"

namespace session {

// The logout the user asks for with Command1 while online, and the tick of
// the one-shot Timer4 that brings the login page back afterwards. Failing
// operations throw.
class Logout {
public:
    Logout(const SessionContext& context, LogoutLinkScan& logoutLinkScan);

    // Asks for confirmation; on OK logs out. Any other answer changes nothing.
    void confirmAndLogOut();

    // The tick of Timer4.
    void returnToLoginPage();

private:
    SessionContext m_context;
    LogoutLinkScan& m_logoutLinkScan;
};

}  // namespace session
