#pragma once

#include "app/Frmhome.h"
#include "browser/HeadlessBrowser.h"
#include "platform/Settings.h"
#include "session/ForumSession.h"

#include <functional>

namespace platform {
class Platform;
class Tray;
}

namespace app {

// The whole program wired together: the window with its controls and
// timers, the two hidden browsers (the forum's and the advertising page's),
// and the forum session answering the window's events.
class Program {
public:
    Program(platform::Platform& platform, platform::Tray& tray, const platform::Settings& settings);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Runs the start-up sequence, ending with startupCheck (which may end the
    // program), and shows the window once it has returned.
    void start(const std::function<void()>& startupCheck);

    Frmhome& window() { return m_window; }
    browser::WebBrowser& forumBrowser() { return m_webBrowser1; }
    session::ForumSession& session() { return m_session; }

private:
    platform::Platform& m_platform;
    const platform::Settings m_settings;
    browser::HeadlessBrowser m_webBrowser1;  // the forum
    browser::HeadlessBrowser m_webBrowser2;  // the maker's advertising page; nothing reads it
    Frmhome m_window;
    session::ForumSession m_session;
};

}  // namespace app
