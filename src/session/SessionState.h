#pragma once

namespace session {

// Where the program stands towards the forum. The session holds the one
// current state; the window only shows it.
enum class SessionState {
    LoggedOut,  // no login submitted or held; the state at start-up
    LoggingIn,  // a login was submitted; waiting for the page that answers it
    Online,     // the forum greets the member; the page is reloaded every minute
};

// For log lines: "logged out", "logging in", "online".
const char* describe(SessionState state);

}  // namespace session
