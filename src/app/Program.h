#pragma once

#include "app/ExitFlow.h"
#include "app/Frmhome.h"
#include "app/LoginPanel.h"
#include "browser/HeadlessBrowser.h"
#include "browser/NetworkHost.h"
#include "config/Settings.h"
#include "session/Account.h"
#include "session/ForumSession.h"
#include "session/QtSessionTimers.h"

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Platform;
class Tray;
}

namespace app {

// The whole program wired together: the two hidden browsers (the forum's
// and the advertising page's) on one network thread, the session's timers, the exit confirmation,
// the window, its login panel, and the forum session that the panel shows.
class Program {
public:
    Program(platform::Platform& platform, platform::Tray& tray, const config::Settings& settings);
    // With timers of the caller's (a test's), which must outlive the program.
    Program(platform::Platform& platform, platform::Tray& tray, const config::Settings& settings,
            const session::SessionTimers& timers);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Starts the start-up check, which calls `passed` (at once or later) when
    // it has passed, or ends the program.
    using StartupCheck = std::function<void(std::function<void()> passed)>;

    // Runs the start-up sequence, ending with startupCheck, and shows the
    // window once the check has passed. A login from the keyring is handed
    // to the session only then: nothing is sent to the forum before the
    // check has passed.
    void start(const StartupCheck& startupCheck, std::optional<session::Account> keyringLogin = {});

    // The program is asked to stop from outside (a signal, the end of the
    // desktop session): a login being made or held is logged out, and the
    // program ends once the forum has answered (at once without a login).
    void stopNow(const QString& why);

    Frmhome& window() { return m_window; }
    browser::WebBrowser& forumBrowser() { return m_forumBrowser; }
    session::ForumSession& session() { return m_session; }
    const session::SessionTimers& timers() const { return m_timers; }
    ExitFlow& exitFlow() { return m_exitFlow; }

private:
    Program(platform::Platform& platform, platform::Tray& tray, const config::Settings& settings,
            std::unique_ptr<session::QtSessionTimers> ownTimers, const session::SessionTimers* timers);
    void afterStartupCheck(std::optional<session::Account> keyringLogin);
    void openMakerHome();

    platform::Platform& m_platform;
    const config::Settings m_settings;
    browser::NetworkHost m_network;
    browser::HeadlessBrowser m_forumBrowser{m_network};
    browser::HeadlessBrowser m_advertisingBrowser{m_network};  // the maker's advertising page; nothing reads it
    std::unique_ptr<session::QtSessionTimers> m_ownTimers;  // unless the caller gave timers
    const session::SessionTimers m_timers;
    // Reads the session only when the user confirms an exit, long after
    // everything here is built.
    ExitFlow m_exitFlow;
    Frmhome m_window;
    LoginPanel m_loginPanel;
    session::ForumSession m_session;
};

}  // namespace app
