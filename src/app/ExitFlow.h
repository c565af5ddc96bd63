#pragma once

#include "session/SessionEvents.h"

#include <QString>

#include <functional>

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
    // and calls its argument once the forum's answer is judged.
    using LogOutNow = std::function<void(std::function<void(session::LogoutResult)>)>;

    // sessionState reads the session state when it is needed.
    ExitFlow(platform::Platform& platform, std::function<session::SessionState()> sessionState, LogOutNow logOutNow);

    // Asks the user. Returns true when the window may close (logged out),
    // false when the user refused or a login must be ended first: with a
    // login in progress, active or being restored it starts the logout, and
    // the program ends once the forum has answered it, with ExitNormal
    // whatever the answer (a logout that did not take is logged). A failure
    // on the way is shown and ends the program.
    bool confirmClose();

private:
    platform::Platform& m_platform;
    std::function<session::SessionState()> m_sessionState;
    LogOutNow m_logOutNow;
};

}  // namespace app
