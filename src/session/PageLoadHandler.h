#pragma once

#include "session/LogoutLinkScan.h"
#include "session/SessionContext.h"

namespace session {

// Runs each time the forum browser has loaded a document. Makes the login
// usable once the forum's login page is shown, and logs out a forum login
// that the session does not track (state LoggedOut, page greets a member).
// Never stops at a failing step: the step is skipped, and a page that
// cannot be read passes every test.
class PageLoadHandler {
public:
    PageLoadHandler(const SessionContext& context, LogoutLinkScan& logoutLinkScan);

    void run();

private:
    SessionContext m_context;
    LogoutLinkScan& m_logoutLinkScan;
};

}  // namespace session
