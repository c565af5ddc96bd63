/*
 * Runs once each time the forum browser has loaded a document. It waits for the page to settle,
 * then reads the page's verdict, and a failed load ends the run. An unreadable page, or one
 * showing a login-page phrase, marks the login page as shown. If the page is unreadable, or greets
 * a member while the session is LoggedOut, it clicks the logout links, waits again, loads the
 * login address and asks for an account name. Most steps run through continueOnFailure, so a
 * failing step is skipped and the rest still run.
 */
#include "session/PageLoadHandler.h"

#include "platform/FailureStyles.h"
#include "session/SessionLog.h"

namespace session {

PageLoadHandler::PageLoadHandler(const SessionContext& context, LogoutLinkScan& logoutLinkScan)
    : m_context(context)
    , m_logoutLinkScan(logoutLinkScan)
{
}

void PageLoadHandler::run()
{
    using platform::continueOnFailure;

    // The page settles before it is looked at.
    m_context.platform.sleep(ForumWaitMilliseconds);

    const PageVerdict& verdict = m_context.page.verdict();
    // An empty page stops here: it neither marks the login page nor triggers the logout path.
    if (verdict.kind() == PageVerdict::Kind::FailedLoad)
        return;
    // An Unreadable verdict counts both as the login page and as a member greeting, so both
    // branches below run for it.
    const bool unreadable = !verdict.readable();

    if (unreadable || verdict.showsLoginPage())
        continueOnFailure([&] { m_context.state.setLoginPage(LoginPage::Shown); });

    // A welcome counts as untracked only in LoggedOut, because in any other state it answers the
    // session's own login.
    const bool untrackedLogin = unreadable || (m_context.state.is(SessionState::LoggedOut) && verdict.welcomesMember());
    if (!untrackedLogin)
        return;

    qCInfo(sessionLog) << "the page greets a member this program has not logged in (or cannot be read): logging that login out";
    m_logoutLinkScan.clickLogoutLinksSkippingFailures();
    // The logout link is answered before the login page is requested.
    m_context.platform.sleep(ForumWaitMilliseconds);
    continueOnFailure([&] { m_context.forum.Navigate(m_context.settings.ForumLoginUrl); });
    continueOnFailure([&] { m_context.events.accountNameWanted(); });
}

}  // namespace session
