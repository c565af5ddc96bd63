#include "session/Logout.h"

#include "session/SessionLog.h"

#include <exception>

namespace session {

Logout::Logout(const SessionContext& context, LogoutLinkScan& logoutLinkScan, Recovery& recovery)
    : m_context(context)
    , m_logoutLinkScan(logoutLinkScan)
    , m_recovery(recovery)
{
}

void Logout::logOut()
{
    qCInfo(sessionLog) << "logging out at the user's request while" << describe(m_context.state.get());
    stopWatchingTheLogin();
    m_context.account.forget();
    // LoggedOut from here on, whether or not the page has a logout link.
    m_context.state.enter(SessionState::LoggedOut);
    // Usable again once the login page is back.
    m_context.state.setLoginPage(LoginPage::Awaited);
    m_logoutLinkScan.clickLogoutLinks();
    // Its one tick falls due during the wait and runs right after this one.
    m_context.timers.returnToLogin.setEnabled(true);
    // The forum answers the logout link before the logout counts as done.
    m_context.platform.sleep(ForumWaitMilliseconds);
    m_context.events.loggedOut();
}

void Logout::returnToLoginPage()
{
    m_context.forum.Navigate(m_context.settings.ForumLoginUrl);
    m_context.timers.returnToLogin.setEnabled(false);
}

std::optional<QString> Logout::logOutNow()
{
    const SessionState state = m_context.state.get();
    if (state == SessionState::LoggedOut)
        return std::nullopt;
    qCInfo(sessionLog) << "logging out before the end while" << describe(state);
    std::optional<QString> failure;
    try {
        m_logoutLinkScan.clickLogoutLinks();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
        qCWarning(sessionLog).noquote() << "the page's logout links could not be clicked (" + *failure
                                               + QStringLiteral("); the forum may keep the login until it expires");
        return failure;
    }
    // The forum answers the logout with its guest page: that is no drop to
    // recover from, and no answer for the timers to judge.
    stopWatchingTheLogin();
    m_context.platform.sleep(ForumWaitMilliseconds);
    return std::nullopt;
}

void Logout::stopWatchingTheLogin()
{
    m_recovery.stop();
    m_context.timers.outcomePoll.setEnabled(false);
    m_context.timers.keepAlive.setEnabled(false);
}

}  // namespace session
