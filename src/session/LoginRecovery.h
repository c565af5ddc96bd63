#pragma once

#include "session/LoadedPage.h"
#include "session/Login.h"
#include "session/SessionContext.h"

namespace session {

// Logs in again by itself when the forum forgets an online member's login
// (a restart, an expired login, a logout from elsewhere): while online, a
// page with text that no longer greets the member but shows the forum to a
// guest means the login is gone. The new login goes the way the user's own
// does: login page, the account and password still in the boxes, the same
// submission and outcome poll. At most one attempt per keep-alive period;
// an attempt without an answer is repeated at the next period; a refusal
// ends it for good. An empty page or a failed load is an outage, not a drop.
class LoginRecovery {
public:
    LoginRecovery(const SessionContext& context, Login& login);

    bool inProgress() const { return m_inProgress; }

    // Each loaded page: notices a dropped login, and submits the login once
    // the login page it asked for is there.
    void pageLoaded(const LoadedPage& page);
    // The keep-alive period began. Returns true when it used the period for
    // a new login attempt, so the page is not reloaded as well.
    bool keepAliveTick();
    // The outcome poll recognised the forum's answer to the new login.
    void succeeded();
    void refused();

private:
    bool showsGuestView(browser::Document& page) const;
    void requestLoginPage();
    void giveUp();

    SessionContext m_context;
    Login& m_login;
    bool m_inProgress = false;
    bool m_awaitingLoginPage = false;
    bool m_attemptedThisPeriod = false;
    int m_attempts = 0;
};

}  // namespace session
