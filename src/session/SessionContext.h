#pragma once

#include "browser/WebBrowser.h"
#include "platform/Platform.h"
#include "platform/Settings.h"
#include "platform/Timer.h"
#include "session/SessionView.h"

namespace session {

// The handlers' one wait: long enough for a loaded page to settle, and for
// the forum to answer a logout link before the next step goes on.
inline constexpr int ForumWaitMilliseconds = 3000;

// What the session handlers act on: the window's controls, the forum browser
// WebBrowser1, the timers they switch, the desktop and the built-in addresses.
// Timer1 is not here: it only drives its tick and is never switched.
struct SessionContext {
    SessionView& view;
    browser::WebBrowser& forum;
    platform::Timer& timer2;  // keep-alive refresh
    platform::Timer& timer3;  // login outcome watcher
    platform::Timer& timer4;  // one-shot return to the login page after a logout
    platform::Platform& platform;
    const platform::Settings& settings;
};

}  // namespace session
