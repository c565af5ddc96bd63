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
    , m_recovery(m_context, m_login)
    , m_loginPageRetry(m_context)
    , m_unansweredLogin(m_context, m_recovery, m_loginPageRetry)
    , m_outcomeWatcher(m_context, m_recovery)
    , m_runClock(view, m_state)
    , m_keepAlive(m_context)
    , m_logout(m_context, m_logoutLinkScan)
    , m_pageLoadHandler(m_context, m_logoutLinkScan)
{
    timers.runClock.onTick([this] { onRunClockTick(); });
    timers.keepAlive.onTick([this] { onKeepAliveTick(); });
    timers.outcomePoll.onTick([this] { onOutcomePollTick(); });
    timers.returnToLogin.onTick([this] { onReturnToLoginTick(); });
    timers.loginPageRetry.onTick([this] { onLoginPageRetryTick(); });
    m_pageLoads = QObject::connect(&forum, &browser::WebBrowser::DocumentComplete, &forum,
                                   [this](const QString& url) { onPageLoaded(url); });
}

ForumSession::~ForumSession()
{
    QObject::disconnect(m_pageLoads);
    for (platform::Timer* timer : {&m_context.timers.runClock, &m_context.timers.keepAlive,
                                   &m_context.timers.outcomePoll, &m_context.timers.returnToLogin,
                                   &m_context.timers.loginPageRetry})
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

// While the program logs in again after a drop, the period serves the new
// attempt instead of a reload.
void ForumSession::onKeepAliveTick()
{
    platform::runGuarded(m_context.platform, [this] {
        if (!m_recovery.keepAliveTick())
            m_keepAlive.tick();
    });
}

void ForumSession::onOutcomePollTick()
{
    platform::leaveOnFailure([this] { m_outcomeWatcher.tick(); });
    m_unansweredLogin.outcomePollTick();
}

void ForumSession::onReturnToLoginTick()
{
    platform::runGuarded(m_context.platform, [this] { m_logout.returnToLoginPage(); });
}

void ForumSession::onLoginPageRetryTick()
{
    platform::leaveOnFailure([this] { m_loginPageRetry.tick(); });
}

void ForumSession::clickLogoutLinks()
{
    m_logoutLinkScan.clickLogoutLinks();
}

// The page-load handler lets the page settle first; the others then judge
// the page it settled on, read once.
void ForumSession::onPageLoaded(const QString& url)
{
    m_pageLoadHandler.run();
    const LoadedPage page = LoadedPage::read(m_context.forum);
    m_keepAlive.pageLoaded(page);
    m_recovery.pageLoaded(page);
    m_loginPageRetry.pageLoaded(url, page);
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
        m_login.fillAndSubmit(texts::StatusLoggingIn);
    if (m_state.is(SessionState::Online))
        m_logout.confirmAndLogOut();
}

}  // namespace session
