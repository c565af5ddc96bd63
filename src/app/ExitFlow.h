#pragma once

#include "session/SessionState.h"

#include <QString>

#include <functional>
#include <optional>

namespace platform {
class Platform;
}

namespace app {

// What happens when the main window is asked to close, from wherever the
// request comes (title bar, the exit button, the window manager, the end of
// the desktop session): the user confirms, and a forum login in progress or
// active is logged out before the program ends.
class ExitFlow {
public:
    // The session's logout on the way out: clicks the forum's logout links
    // and waits for the forum to answer; returns why it could not.
    using LogOutNow = std::function<std::optional<QString>()>;

    // sessionState reads the session state when it is needed.
    ExitFlow(platform::Platform& platform, std::function<session::SessionState()> sessionState, LogOutNow logOutNow);

    // Asks the user. Returns true when the window may close (logged out),
    // false when the user refused. With a login in progress, active or being
    // restored it logs out, waits and ends the program instead of returning.
    // A failure on the way is shown and ends the program.
    bool confirmClose();

private:
    platform::Platform& m_platform;
    std::function<session::SessionState()> m_sessionState;
    LogOutNow m_logOutNow;
};

}  // namespace app
