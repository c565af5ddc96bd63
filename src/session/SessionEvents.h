#pragma once

#include "session/LoginOutcome.h"
#include "session/SessionState.h"

#include <QString>

namespace session {

// Where the forum's login page stands, for whatever lets a user log in.
enum class LoginPage {
    Awaited,       // a logout left it; nothing can be logged in until it is back
    Shown,         // a page showing the login form has loaded: a login can be sent
    Unreachable,   // it did not load; it is loaded again after a growing delay
    Unrecognised,  // the forum answered its address with another page (no login form, or not the
                   // profile's login page phrase); it is loaded again on the same schedule
    ReachedAgain,  // it loaded after one or more failed loads
};

// What a keep-alive reload brought back.
enum class KeepAliveResult {
    StillGreeted,     // the page shows the member's signs
    NoPage,           // no page: the forum or the network is down; reloaded again soon
    NoLongerGreeted,  // a page without the member's signs (a guest's page, or one with neither)
};

// How a logout ended: only a page with a guest's signs after it confirms it.
enum class LogoutResult {
    Confirmed,     // the forum's answer shows a guest's signs
    NotConfirmed,  // the forum answered, but its page still shows no guest's signs
    Unanswered,    // the forum's answer did not come
    NoLogoutLink,  // the page had no link matching the profile's logout link: nothing was sent
    NothingToEnd,  // there was no login to end
};

// Whether the forum no longer holds the login: a confirmed logout, or
// none to make.
inline bool loginEnded(LogoutResult result)
{
    return result == LogoutResult::Confirmed || result == LogoutResult::NothingToEnd;
}

// Everything the session reports, and nothing it asks: the window shows
// these as controls and status texts, the service as log lines and account
// endings. Each is reported once, when it happens. Implementations must not
// throw.
class SessionEvents {
public:
    virtual ~SessionEvents() = default;

    // The state changed to this one.
    virtual void stateEntered(SessionState state) = 0;
    virtual void loginOutcome(const LoginOutcome& outcome) = 0;
    virtual void loginPageChanged(LoginPage loginPage) = 0;
    // A keep-alive reload has loaded (or failed to), judged once its page settled.
    virtual void keepAliveAnswered(KeepAliveResult result) = 0;
    // The user's logout has been answered, or given up on.
    virtual void loggedOut(LogoutResult result) = 0;
    // The session went back to the login page for a new account (after a
    // refusal, or after logging out a login it did not make).
    virtual void accountNameWanted() = 0;
    // Once a second, with the seconds counted since the start.
    virtual void runClockTicked(int runSeconds) = 0;
    // The logout scan examined a link with this address.
    virtual void linkVisited(const QString& address) = 0;
};

}  // namespace session
