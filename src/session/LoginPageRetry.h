#pragma once

#include "session/LoadedPage.h"
#include "session/SessionContext.h"

namespace session {

// Loads the forum's login page again while it does not load and the program
// is logged out (the forum is down, the network is not up yet), after a
// growing delay: 10 s, 20 s, 40 s … at most 5 minutes. Meanwhile the status
// says the forum cannot be reached; once the page is there it says 未登录
// again and the login button is usable. A login the forum never answered
// (see UnansweredLogin) returns here too.
class LoginPageRetry {
public:
    static constexpr int FirstDelaySeconds = 10;
    static constexpr int LongestDelaySeconds = 300;
    static constexpr int UnansweredLoginSeconds = 60;

    explicit LoginPageRetry(const SessionContext& context);

    // Each loaded page, with the address it was loaded from.
    void pageLoaded(const QString& url, const LoadedPage& page);
    // The retry timer's tick.
    void tick();

    // The forum has not answered a login for UnansweredLoginSeconds: the
    // session is logged out again and the login page is loaded anew, after
    // the same growing delay.
    void loginUnanswered();

private:
    void scheduleRetry(const QString& why);
    int delaySeconds() const;

    SessionContext m_context;
    int m_failures = 0;   // loads of the login page that failed in a row
    int m_ticksLeft = 0;  // retry timer ticks until the next load
};

}  // namespace session
