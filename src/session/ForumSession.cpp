#include "session/ForumSession.h"

#include "credentials/SecretText.h"
#include "platform/FailureStyles.h"
#include "session/SessionLog.h"

#include <exception>
#include <utility>

namespace session {

ForumSession::ForumSession(SessionEvents& events, browser::WebBrowser& forum, const SessionTimers& timers,
                           platform::Platform& platform, const platform::Settings& settings, SessionStart start)
    : m_state(events, start.state, start.loginPage)
    , m_page(forum, settings.profile, settings.ForumLoginUrl)
    , m_context{events, forum, timers, m_state, m_page, m_account, platform, settings}
    , m_logoutLinkScan(events, forum, settings.ForumLogoutUrl)
    , m_login(m_context)
    , m_recovery(m_context, m_login)
    , m_outcomeWatcher(m_context, m_recovery)
    , m_runClock(events)
    , m_logout(m_context, m_logoutLinkScan, m_recovery)
    , m_pageLoadHandler(m_context, m_logoutLinkScan)
{
    timers.runClock.onTick([this] { onRunClockTick(); });
    timers.keepAlive.onTick([this] { onKeepAliveTick(); });
    timers.outcomePoll.onTick([this] { onOutcomePollTick(); });
    timers.returnToLogin.onTick([this] { onReturnToLoginTick(); });
    timers.loginPageRetry.onTick([this] { onLoginPageRetryTick(); });
    m_pageLoads = QObject::connect(&forum, &browser::WebBrowser::DocumentComplete, &forum,
                                   [this](const QString& url) { onPageLoaded(url); });
    if (start.login)
        m_account.keep(std::move(*start.login));
}

ForumSession::~ForumSession()
{
    QObject::disconnect(m_pageLoads);
    for (platform::Timer* timer : {&m_context.timers.runClock, &m_context.timers.keepAlive,
                                   &m_context.timers.outcomePoll, &m_context.timers.returnToLogin,
                                   &m_context.timers.loginPageRetry})
        timer->onTick({});
    m_account.forget();
}

void ForumSession::logIn(Account account)
{
    if (!m_state.is(SessionState::LoggedOut)) {
        qCInfo(sessionLog) << "a login is already" << describe(m_state.get()) << "- this one is dropped";
        credentials::wipe(account.password);
        return;
    }
    m_account.keep(std::move(account));
    if (m_state.loginPage() != LoginPage::Shown) {
        qCInfo(sessionLog) << "the login is sent once the forum's login page is shown";
        return;
    }
    sendKeptLogin();
}

void ForumSession::logOut()
{
    m_logout.logOut();
}

std::optional<QString> ForumSession::logOutNow()
{
    return m_logout.logOutNow();
}

void ForumSession::holdPageLoads()
{
    m_pageLoadsHeld = true;
}

void ForumSession::releasePageLoads()
{
    m_pageLoadsHeld = false;
    for (const QString& url : std::exchange(m_heldPageLoads, {}))
        handlePageLoad(url);
}

void ForumSession::onRunClockTick()
{
    platform::runGuarded(m_context.platform, [this] { m_runClock.tick(); });
}

void ForumSession::onKeepAliveTick()
{
    platform::runGuarded(m_context.platform, [this] { m_recovery.keepAliveTick(); });
}

void ForumSession::onOutcomePollTick()
{
    platform::leaveOnFailure([this] { m_outcomeWatcher.tick(); });
    m_recovery.outcomePollTick();
}

void ForumSession::onReturnToLoginTick()
{
    platform::runGuarded(m_context.platform, [this] { m_logout.returnToLoginPage(); });
}

void ForumSession::onLoginPageRetryTick()
{
    platform::leaveOnFailure([this] { m_recovery.retryTick(); });
}

void ForumSession::onPageLoaded(const QString& url)
{
    if (m_pageLoadsHeld) {
        m_heldPageLoads.append(url);
        return;
    }
    handlePageLoad(url);
}

// The page-load handler lets the page settle first; the recovery then
// judges the page it settled on. A kept login goes out on a login page once
// this handling is over, from the event loop, as a user's click would come.
void ForumSession::handlePageLoad(const QString& url)
{
    m_page.forget();
    m_pageLoadHandler.run();
    m_recovery.pageLoaded(url, m_page.verdict());
    if (mayLogInOnThisPage())
        QMetaObject::invokeMethod(&m_afterPageLoad, [this] { logInOnThisPage(); }, Qt::QueuedConnection);
}

bool ForumSession::mayLogInOnThisPage()
{
    return m_account.get() && m_state.is(SessionState::LoggedOut) && m_state.loginPage() == LoginPage::Shown
        && m_page.verdict().kind() == PageVerdict::Kind::LoginPage;
}

// Events handled meanwhile may have changed the session or the page.
void ForumSession::logInOnThisPage()
{
    if (!mayLogInOnThisPage())
        return;
    try {
        sendKeptLogin();
    } catch (const std::exception& error) {
        qCWarning(sessionLog) << "the login could not be filled in on the login page:" << error.what();
        m_account.forget();
        m_context.events.loginOutcome({LoginOutcome::Kind::NotSent, QString::fromUtf8(error.what())});
    }
}

// Sent from a page load or from logIn(): a login the engine will not send
// ends here, reported, with nothing kept.
void ForumSession::sendKeptLogin()
{
    std::optional<QString> notSent = m_login.send(*m_account.get(), SessionState::LoggingIn);
    if (!notSent) {
        m_recovery.loginSent();
        return;
    }
    m_account.forget();
    m_context.events.loginOutcome({LoginOutcome::Kind::NotSent, *notSent});
}

}  // namespace session
