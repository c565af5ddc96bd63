#pragma once

#include "app/AutoLogin.h"
#include "app/ExitFlow.h"
#include "app/Frmhome.h"
#include "browser/HeadlessBrowser.h"
#include "platform/Settings.h"
#include "session/ForumSession.h"
#include "session/QtSessionTimers.h"

#include <functional>
#include <memory>

namespace platform {
class Platform;
class Tray;
}

namespace app {

// The whole program wired together: the two hidden browsers (the forum's
// and the advertising page's), the session's timers, the exit confirmation,
// the window, and the forum session that the window shows.
class Program {
public:
    Program(platform::Platform& platform, platform::Tray& tray, const platform::Settings& settings);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Runs the start-up sequence, ending with startupCheck (which may end the
    // program), and shows the window once it has returned.
    void start(const std::function<void()>& startupCheck);

    // Logs the account in with this password (from the keyring) once the
    // forum's login page has been seen, as if the user had typed both.
    void logInWhenTheLoginPageIsShown(const QString& account, QString password);

    Frmhome& window() { return m_window; }
    browser::WebBrowser& forumBrowser() { return m_forumBrowser; }
    session::ForumSession& session() { return m_session; }
    const session::SessionTimers& timers() const { return m_timers.timers; }
    ExitFlow& exitFlow() { return m_exitFlow; }

private:
    void openMakerHome();

    platform::Platform& m_platform;
    const platform::Settings m_settings;
    browser::HeadlessBrowser m_forumBrowser;
    browser::HeadlessBrowser m_advertisingBrowser;  // the maker's advertising page; nothing reads it
    session::QtSessionTimers m_timers;
    // Reads the session only when the user confirms an exit, long after
    // everything here is built.
    ExitFlow m_exitFlow;
    Frmhome m_window;
    session::ForumSession m_session;
    std::unique_ptr<AutoLogin> m_autoLogin;
};

}  // namespace app
