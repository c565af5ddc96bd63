#pragma once

#include "session/SessionState.h"


#include <QString>

namespace service {

// What an account's session tells the service about its progress, on the
// account's thread. The service keeps each account's status from it
// (AccountStatusTracker); nothing here changes what the session does.
class AccountProgress {
public:
    virtual ~AccountProgress() = default;

    virtual void stateChanged(session::SessionState state) = 0;
    // The forum refused the login; the account ends.
    virtual void loginRefused() = 0;
    // The forum's login page did not load; the session tries again later.
    virtual void forumUnreachable() = 0;
    // The forum answered the login page's address with another page; the
    // session tries again later.
    virtual void loginPageUnrecognised() = 0;
    // The forum forgot the login; the session logs in again.
    virtual void loginDropped() = 0;
    // A page loaded while online (the keep-alive reload): whether the forum
    // still shows the member's signs, and in a few words what came.
    virtual void keepAliveReloaded(bool stillGreeted, const QString& result) = 0;
    // The service is stopping: the account's logout was sent, then answered.
    virtual void loggingOut() = 0;
    virtual void loggedOut(bool confirmed) = 0;
    // The account ended for a reason other than a refused login.
    virtual void ended(const QString& reason) = 0;
};

}  // namespace service
