#pragma once

#include "session/LoginSubmission.h"
#include "session/Logout.h"
#include "session/LogoutLinkScan.h"
#include "session/OutcomeWatcher.h"
#include "session/PageLoadHandler.h"
#include "session/RunTime.h"
#include "session/SessionContext.h"

namespace session {

// The forum session behind the main window: one method per window event.
// Each on… method applies its own failure style, so the window connects its
// events straight to them:
// - onCommand1Click, onTimer1Tick, onTimer2Tick, onTimer4Tick: a failure is an
//   unexpected error (message box with its description, then the program ends);
// - onTimer3Tick: a failure silently ends the tick;
// - onDocumentComplete: a failing step is skipped.
class ForumSession {
public:
    ForumSession(SessionView& view, browser::WebBrowser& forum, platform::Timer& timer2, platform::Timer& timer3,
                 platform::Timer& timer4, platform::Platform& platform, const platform::Settings& settings);
    ForumSession(const ForumSession&) = delete;
    ForumSession& operator=(const ForumSession&) = delete;

    void onCommand1Click();
    void onTimer1Tick();
    void onTimer2Tick();
    void onTimer3Tick();
    void onTimer4Tick();
    // DocumentComplete of WebBrowser1; its arguments do not matter.
    void onDocumentComplete();

    // For the exit path. Has no failure handling of its own: a failing step
    // throws, and the caller's guard reports it.
    void ClickLogoutLinks();

    int RunSeconds() const { return m_runTime.RunSeconds(); }

private:
    void command1Click();

    SessionContext m_context;
    LogoutLinkScan m_logoutLinkScan;
    LoginSubmission m_loginSubmission;
    OutcomeWatcher m_outcomeWatcher;
    RunTime m_runTime;
    Logout m_logout;
    PageLoadHandler m_pageLoadHandler;
};

}  // namespace session
