#include "session/ForumSession.h"

#include "platform/FailureStyles.h"
#include "platform/Texts.h"

namespace session {

ForumSession::ForumSession(SessionView& view, browser::WebBrowser& forum, platform::Timer& timer2,
                           platform::Timer& timer3, platform::Timer& timer4, platform::Platform& platform,
                           const platform::Settings& settings)
    : m_context{view, forum, timer2, timer3, timer4, platform, settings}
    , m_logoutLinkScan(view, forum, settings.ForumLogoutUrl)
    , m_loginSubmission(m_context)
    , m_outcomeWatcher(m_context)
    , m_runTime(view)
    , m_logout(m_context, m_logoutLinkScan)
    , m_pageLoadHandler(m_context, m_logoutLinkScan)
{
}

void ForumSession::onCommand1Click()
{
    platform::runGuarded(m_context.platform, [this] { command1Click(); });
}

void ForumSession::onTimer1Tick()
{
    platform::runGuarded(m_context.platform, [this] { m_runTime.tick(); });
}

// The reload is what keeps the member online; it runs whatever the state.
void ForumSession::onTimer2Tick()
{
    platform::runGuarded(m_context.platform, [this] { m_context.forum.Refresh(); });
}

void ForumSession::onTimer3Tick()
{
    platform::leaveOnFailure([this] { m_outcomeWatcher.tick(); });
}

void ForumSession::onTimer4Tick()
{
    platform::runGuarded(m_context.platform, [this] { m_logout.returnToLoginPage(); });
}

void ForumSession::onDocumentComplete()
{
    m_pageLoadHandler.run();
}

void ForumSession::ClickLogoutLinks()
{
    m_logoutLinkScan.ClickLogoutLinks();
}

// The session state is the caption of Command1. The login branch changes it
// to LoggingIn, so a click that submits a login never also logs out.
void ForumSession::command1Click()
{
    const QString account = m_context.view.text1();
    const QString password = m_context.view.text2();
    // Blanks count as filled; only an empty box is incomplete.
    if (account.isEmpty() || password.isEmpty()) {
        m_context.view.setLabel3(texts::StatusIncomplete);
        return;
    }
    if (m_context.view.command1Caption() == texts::LoggedOut)
        m_loginSubmission.fillAndSubmit();
    if (m_context.view.command1Caption() == texts::Online)
        m_logout.confirmAndLogOut();
}

}  // namespace session
