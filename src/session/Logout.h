#pragma once

#include "session/LogoutLinkScan.h"
#include "session/Recovery.h"
#include "session/SessionContext.h"

#include <optional>

namespace session {

// The two ways a login is ended: the user's logout, after which the
// session goes back to the login page (the one tick of the return-to-login
// timer), and the logout on the way out of the program.
class Logout {
public:
    Logout(const SessionContext& context, LogoutLinkScan& logoutLinkScan, Recovery& recovery);

    // Logs out whatever the state; the session is logged out from the start
    // of it, whether or not the page has a logout link. A failing step
    // throws.
    void logOut();
    void returnToLoginPage();

    // Clicks the logout links while a login is being made or held, and
    // gives the forum the logout wait to answer. Returns why the links could
    // not be clicked; nothing when they were, or there was no login.
    std::optional<QString> logOutNow();

private:
    // The login is being ended here: no drop is recovered from, and no
    // answer judged or kept alive, from now on.
    void stopWatchingTheLogin();

    SessionContext m_context;
    LogoutLinkScan& m_logoutLinkScan;
    Recovery& m_recovery;
};

}  // namespace session
