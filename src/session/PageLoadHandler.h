#pragma once

#include "session/LogoutLinkScan.h"
#include "session/SessionContext.h"

namespace session {

// Runs each time the forum browser has loaded a document. Enables the login
// button once the forum's login page is shown, and logs out a forum login
// that the session does not track (state LoggedOut, page greets a member).
// Never stops at a failing step: the step is skipped, and a test that cannot
// be evaluated counts as passed.
class PageLoadHandler {
public:
    PageLoadHandler(const SessionContext& context, LogoutLinkScan& logoutLinkScan);

    void run();

private:
    SessionContext m_context;
    LogoutLinkScan& m_logoutLinkScan;
};

}  // namespace session
