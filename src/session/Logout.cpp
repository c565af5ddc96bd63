#include "session/Logout.h"

#include "platform/Texts.h"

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

    // LoggedOut from here on, whether or not the page has a logout link.
    m_context.view.setCommand1Caption(texts::LoggedOut);
    // Enabled again by the page-load handler once the login page is back.
    m_context.view.setCommand1Enabled(false);
    m_context.view.setText1(QString());
    m_context.view.setText2(QString());
    m_context.timer3.setEnabled(false);
    m_context.timer2.setEnabled(false);
    m_logoutLinkScan.ClickLogoutLinks();
    // Its one tick falls due during the wait and runs right after this click.
    m_context.timer4.setEnabled(true);
    // The forum answers the logout link before the status says it is done.
    m_context.platform.sleep(ForumWaitMilliseconds);
    m_context.view.setLabel3(texts::StatusLoggedOut);
}

void Logout::returnToLoginPage()
{
    m_context.forum.Navigate(m_context.settings.ForumLoginUrl);
    m_context.timer4.setEnabled(false);
}

}  // namespace session
