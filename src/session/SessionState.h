#pragma once

namespace session {

// Where the program stands towards the forum. The session holds the one
// current state; the front ends only show it.
enum class SessionState {
    LoggedOut,     // no login submitted or held; the state at start-up
    LoggingIn,     // a login was submitted; waiting for the page that answers it
    Online,        // the latest page showed the member's signs; the page is reloaded every minute
    Reconnecting,  // the forum forgot the login; the session logs in again by itself
    Verifying,     // the latest page showed neither the member's nor a guest's signs; the
                   // session loads the login page to find out which it is
};

// For log lines: "logged out", "logging in", "online", "reconnecting", "verifying".
const char* describe(SessionState state);

}  // namespace session
