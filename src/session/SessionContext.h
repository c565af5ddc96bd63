#pragma once

#include "browser/WebBrowser.h"
#include "platform/Platform.h"
#include "platform/Settings.h"
#include "session/CurrentState.h"
#include "session/SessionTimers.h"
#include "session/SessionView.h"

namespace session {

// The handlers' one wait: long enough for a loaded page to settle, and for
// the forum to answer a logout link before the next step goes on.
inline constexpr int ForumWaitMilliseconds = 3000;

// What the session's handlers act on.
struct SessionContext {
    SessionView& view;
    browser::WebBrowser& forum;
    SessionTimers timers;
    CurrentState& state;
    platform::Platform& platform;
    const platform::Settings& settings;
};

}  // namespace session
