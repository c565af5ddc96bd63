#pragma once

#include "session/SessionEvents.h"

namespace platform {
class Platform;
}
namespace session {
class ForumSession;
}

namespace app {

class Frmhome;

// The window's side of the session: shows every session event on the
// login panel (the login button's caption and whether it can be pressed,
// the status and run-time texts, the boxes, the hidden link list), and
// turns a press of the login button into logIn() or a confirmed logOut().
class LoginPanel final : public session::SessionEvents {
public:
    LoginPanel(Frmhome& window, platform::Platform& platform);

    // The session this panel shows and drives; set once, before any event.
    void drive(session::ForumSession& session) { m_session = &session; }

    // Command1 was pressed. Has no failure handling of its own: a failing
    // step is an unexpected error.
    void loginButtonPressed();

    void stateEntered(session::SessionState state) override;
    void loginOutcome(const session::LoginOutcome& outcome) override;
    void loginPageChanged(session::LoginPage loginPage) override;
    // The window shows no keep-alive result: the status stays online until
    // the session says otherwise.
    void keepAliveAnswered(session::KeepAliveResult) override {}
    void loggedOut(session::LogoutResult result) override;
    void accountNameWanted() override;
    void runClockTicked(int runSeconds) override;
    void linkVisited(const QString& address) override;

private:
    void confirmAndLogOut();

    Frmhome& m_window;
    platform::Platform& m_platform;
    session::ForumSession* m_session = nullptr;
};

}  // namespace app
