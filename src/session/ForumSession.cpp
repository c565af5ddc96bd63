#include "session/ForumSession.h"

#include "platform/FailureStyles.h"
#include "session/SessionTexts.h"

namespace session {

ForumSession::ForumSession(SessionView& view, browser::WebBrowser& forum, const SessionTimers& timers,
                           platform::Platform& platform, const platform::Settings& settings,
                           SessionState initialState)
    : m_state(view, initialState)
    , m_context{view, forum, timers, m_state, platform, settings}
    , m_logoutLinkScan(view, forum, settings.ForumLogoutUrl)
    , m_login(m_context)
    , m_outcomeWatcher(m_context)
    , m_runClock(view, m_state)
    , m_keepAlive(m_context)
    , m_logout(m_context, m_logoutLinkScan)
    , m_pageLoadHandler(m_context, m_logoutLinkScan)
{
    timers.runClock.onTick([this] { onRunClockTick(); });
    timers.keepAlive.onTick([this] { onKeepAliveTick(); });
    timers.outcomePoll.onTick([this] { onOutcomePollTick(); });
    timers.returnToLogin.onTick([this] { onReturnToLoginTick(); });
    m_pageLoads = QObject::connect(&forum, &browser::WebBrowser::DocumentComplete, &forum, [this] { onPageLoaded(); });
}

ForumSession::~ForumSession()
{
    QObject::disconnect(m_pageLoads);
    for (platform::Timer* timer : {&m_context.timers.runClock, &m_context.timers.keepAlive,
                                   &m_context.timers.outcomePoll, &m_context.timers.returnToLogin})
        timer->onTick({});
}

void ForumSession::onLoginButton()
{
    platform::runGuarded(m_context.platform, [this] { loginButton(); });
}

void ForumSession::onRunClockTick()
{
    platform::runGuarded(m_context.platform, [this] { m_runClock.tick(); });
}

void ForumSession::onKeepAliveTick()
{
    platform::runGuarded(m_context.platform, [this] { m_keepAlive.tick(); });
}

void ForumSession::onOutcomePollTick()
{
    platform::leaveOnFailure([this] { m_outcomeWatcher.tick(); });
}

void ForumSession::onReturnToLoginTick()
{
    platform::runGuarded(m_context.platform, [this] { m_logout.returnToLoginPage(); });
}

void ForumSession::clickLogoutLinks()
{
    m_logoutLinkScan.clickLogoutLinks();
}

void ForumSession::onPageLoaded()
{
    m_keepAlive.pageLoaded();
    m_pageLoadHandler.run();
}

// The login branch changes the state to LoggingIn, so a click that submits
// a login never also logs out.
void ForumSession::loginButton()
{
    // Blanks count as filled; only an empty box is incomplete.
    if (m_context.view.accountName().isEmpty() || m_context.view.password().isEmpty()) {
        m_context.view.showStatus(texts::StatusIncomplete);
        return;
    }
    if (m_state.is(SessionState::LoggedOut))
        m_login.fillAndSubmit();
    if (m_state.is(SessionState::Online))
        m_logout.confirmAndLogOut();
}

}  // namespace session
