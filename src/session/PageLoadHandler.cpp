#include "session/PageLoadHandler.h"

#include "browser/Error.h"
#include "browser/PageText.h"
#include "platform/FailureStyles.h"
#include "session/ForumPhrases.h"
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
    using platform::passesUnlessItFails;

    // The page settles before it is looked at.
    m_context.platform.sleep(ForumWaitMilliseconds);

    // One document serves the three text reads of this run.
    std::shared_ptr<browser::Document> document;
    continueOnFailure([&] { document = m_context.forum.Document(); });
    const auto pageText = [&document] {
        if (!document)
            throw browser::Error("no document is loaded");
        return document->body().innertext();
    };

    if (!passesUnlessItFails([&] { return !pageText().isEmpty(); }))
        return;

    if (passesUnlessItFails([&] { return browser::contains(pageText(), forum_phrases::LoginPage); }))
        continueOnFailure([&] { m_context.view.setLoginButtonEnabled(true); });

    const bool untrackedLogin = passesUnlessItFails([&] {
        // Both parts are evaluated, the state first.
        const bool loggedOut = m_context.state.is(SessionState::LoggedOut);
        const bool welcomed = browser::contains(pageText(), forum_phrases::WelcomeBack);
        return loggedOut && welcomed;
    });
    if (!untrackedLogin)
        return;

    qCInfo(sessionLog) << "the page greets a member this program has not logged in (or cannot be read): logging that login out";
    m_logoutLinkScan.clickLogoutLinksSkippingFailures();
    // The logout link is answered before the login page is requested.
    m_context.platform.sleep(ForumWaitMilliseconds);
    continueOnFailure([&] { m_context.forum.Navigate(m_context.settings.ForumLoginUrl); });
    continueOnFailure([&] { m_context.view.focusAccountName(); });
}

}  // namespace session
