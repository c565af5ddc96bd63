#pragma once

#include "session/LogoutLinkScan.h"
#include "session/SessionContext.h"

namespace session {

// The logout the user asks for with the login button while online, and the
// one tick of the return-to-login timer that brings the login page back
// afterwards. Failing operations throw.
class Logout {
public:
    Logout(const SessionContext& context, LogoutLinkScan& logoutLinkScan);

    // Asks for confirmation; on OK logs out. Any other answer changes nothing.
    void confirmAndLogOut();

    void returnToLoginPage();

private:
    SessionContext m_context;
    LogoutLinkScan& m_logoutLinkScan;
};

}  // namespace session
