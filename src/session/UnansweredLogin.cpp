/*
 * Times a login left in LoggingIn without an answer, and hands it to the login page retry once
 * UnansweredLoginSeconds have passed on the platform's clock.
 */
#include "session/UnansweredLogin.h"

#include "platform/Platform.h"

namespace session {

UnansweredLogin::UnansweredLogin(const SessionContext& context, const LoginRecovery& recovery,
                                 LoginPageRetry& loginPageRetry)
    : m_context(context)
    , m_recovery(recovery)
    , m_loginPageRetry(loginPageRetry)
{
}

void UnansweredLogin::outcomePollTick()
{
    // Leaving LoggingIn, or a recovery under way, drops the wait, so the next one starts afresh.
    if (!m_context.state.is(SessionState::LoggingIn) || m_recovery.inProgress()) {
        m_waitingSince.reset();
        return;
    }
    const double now = m_context.platform.nowSeconds();
    // The first polled tick only starts the clock.
    if (!m_waitingSince) {
        m_waitingSince = now;
        return;
    }
    if (now - *m_waitingSince < LoginPageRetry::UnansweredLoginSeconds)
        return;
    m_waitingSince.reset();
    m_loginPageRetry.loginUnanswered();
}

}  // namespace session
