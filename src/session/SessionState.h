#pragma once

namespace session {

// Where the program stands towards the forum. The session holds the one
// current state; the front ends only show it.
enum class SessionState {
    LoggedOut,     // no login submitted or held; the state at start-up
    LoggingIn,     // a login was submitted; waiting for the page that answers it
    Online,        // the forum greets the member; the page is reloaded every minute
    Reconnecting,  // the forum forgot the login; the session logs in again by itself
};

// For log lines: "logged out", "logging in", "online", "reconnecting".
const char* describe(SessionState state);

}  // namespace session
