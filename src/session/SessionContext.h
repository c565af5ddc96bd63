#pragma once

#include "browser/WebBrowser.h"
#include "platform/Platform.h"
#include "platform/Settings.h"
#include "session/CurrentPage.h"
#include "session/CurrentState.h"
#include "session/KeptAccount.h"
#include "session/SessionEvents.h"
#include "session/SessionTimers.h"

namespace session {

// The handlers' one wait: long enough for a loaded page to settle, and for
// the forum to answer a logout link before the next step goes on.
inline constexpr int ForumWaitMilliseconds = 3000;

// What the session's handlers act on.
struct SessionContext {
    SessionEvents& events;
    browser::WebBrowser& forum;
    SessionTimers timers;
    CurrentState& state;
    CurrentPage& page;
    KeptAccount& account;
    platform::Platform& platform;
    const platform::Settings& settings;  // with the forum's profile: its phrases and field names
};

}  // namespace session
