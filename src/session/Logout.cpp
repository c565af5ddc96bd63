#include "session/Logout.h"

#include "session/SessionLog.h"
#include "session/SessionTexts.h"

namespace session {

Logout::Logout(const SessionContext& context, LogoutLinkScan& logoutLinkScan)
    : m_context(context)
    , m_logoutLinkScan(logoutLinkScan)
{
}

void Logout::confirmAndLogOut()
{
    const int answer = m_context.platform.messageBox(
        texts::LogoutConfirmText, texts::LogoutConfirmTitle, platform::MessageButtons::OkCancel);
    if (answer != platform::MessageBoxOk)
        return;

    qCInfo(sessionLog) << "logging out at the user's request";
    // LoggedOut from here on, whether or not the page has a logout link.
    m_context.state.enter(SessionState::LoggedOut);
    // Enabled again by the page-load handler once the login page is back.
    m_context.view.setLoginButtonEnabled(false);
    m_context.view.clearCredentials();
    m_context.timers.outcomePoll.setEnabled(false);
    m_context.timers.keepAlive.setEnabled(false);
    m_logoutLinkScan.clickLogoutLinks();
    // Its one tick falls due during the wait and runs right after this click.
    m_context.timers.returnToLogin.setEnabled(true);
    // The forum answers the logout link before the status says it is done.
    m_context.platform.sleep(ForumWaitMilliseconds);
    m_context.view.showStatus(texts::StatusLoggedOut);
}

void Logout::returnToLoginPage()
{
    m_context.forum.Navigate(m_context.settings.ForumLoginUrl);
    m_context.timers.returnToLogin.setEnabled(false);
}

}  // namespace session
