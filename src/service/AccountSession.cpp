#include "service/AccountSession.h"

#include "browser/PageText.h"
#include "platform/FailureStyles.h"
#include "platform/Platform.h"
#include "service/ServiceLog.h"
#include "session/ForumPhrases.h"
#include "session/LoadedPage.h"
#include "session/SessionContext.h"

#include <QTimer>

namespace service {

AccountSession::AccountSession(const QString& account, QString password, const platform::Settings& settings,
                               platform::Platform& platform, const session::SessionTimers& timers,
                               std::function<void()> onLoginFailed, AccountProgress* progress)
    : m_settings(settings)
    , m_progress(progress)
    , m_platform(platform)
    , m_view(account, std::move(password),
             HeadlessView::Events{
                 // Both run after the session handler that caused them has
                 // returned, the way a user's click would come.
                 .loginPageReady = [this] { QTimer::singleShot(0, &m_forum, [this] { m_session.onLoginButton(); }); },
                 .loginFailed = [this, failed = std::move(onLoginFailed)] { QTimer::singleShot(0, &m_forum, failed); },
             },
             progress)
    , m_outcomePoll(timers.outcomePoll, [this] { return m_session.state() == session::SessionState::Online; })
    , m_timers{timers.runClock, timers.keepAlive, m_outcomePoll, timers.returnToLogin, timers.loginPageRetry}
    , m_session(m_view, m_forum, m_timers, platform, m_settings)
{
    // Only the forum's own host may receive the password.
    m_forum.setPasswordOrigin(QUrl(settings.ForumLoginUrl));
    // The run time is only ever shown in a window.
    timers.runClock.setEnabled(false);
    // After the session's own handling of the page.
    QObject::connect(&m_forum, &browser::WebBrowser::DocumentComplete, &m_forum,
                     [this] {
                         m_outcomePoll.pageLoaded();
                         reportKeepAlive();
                     });
}

// While online, the pages that load are the keep-alive reloads.
void AccountSession::reportKeepAlive()
{
    if (!m_progress || m_session.state() != session::SessionState::Online)
        return;
    const QString text = session::LoadedPage::read(m_forum).text;
    if (text.isEmpty())
        m_progress->keepAliveReloaded(false, QStringLiteral("no page (the forum or the network is down)"));
    else if (browser::contains(text, forum_phrases::WelcomeBack))
        m_progress->keepAliveReloaded(true, QStringLiteral("the forum still greets the member"));
    else
        m_progress->keepAliveReloaded(false, QStringLiteral("the page no longer greets the member"));
}

void AccountSession::start()
{
    qCInfo(serviceLog) << "loading the forum's login page";
    m_forum.setSilent(true);
    m_forum.Navigate(m_settings.ForumLoginUrl);
}

void AccountSession::logOut()
{
    const session::SessionState state = m_session.state();
    if (state == session::SessionState::LoggedOut)
        return;
    qCInfo(serviceLog) << "logging out while" << session::describe(state);
    const bool clicked = platform::leaveOnFailure([this] { m_session.clickLogoutLinks(); });
    if (!clicked)
        qCWarning(serviceLog) << "the page's logout links could not be clicked; the forum may keep the login until it expires";
    m_platform.sleep(session::ForumWaitMilliseconds);
}

}  // namespace service
