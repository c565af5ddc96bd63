#include "service/HeadlessView.h"

#include "credentials/SecretText.h"
#include "service/ServiceLog.h"
#include "session/SessionTexts.h"

namespace service {

HeadlessView::HeadlessView(QString account, QString password, Events events, AccountProgress* progress)
    : m_account(std::move(account))
    , m_password(std::move(password))
    , m_events(std::move(events))
    , m_progress(progress)
{
}

void HeadlessView::clearCredentials()
{
    credentials::wipe(m_password);
}

// Back to logged out without a failure (the forum never answered): the
// login page, once it is there again, is logged in on again.
void HeadlessView::showState(session::SessionState state)
{
    m_state = state;
    if (state == session::SessionState::LoggedOut)
        m_loginWanted = true;
    if (m_progress)
        m_progress->stateChanged(state);
}

void HeadlessView::setLoginButtonEnabled(bool enabled)
{
    if (!enabled || !m_loginWanted || m_loginFailed || m_state != session::SessionState::LoggedOut)
        return;
    m_loginWanted = false;
    if (m_events.loginPageReady)
        m_events.loginPageReady();
}

// The session says a login failed on the status line only, and says it
// there before anything else changes.
void HeadlessView::showStatus(const QString& status)
{
    qCDebug(serviceLog).noquote() << "status:" << status;
    if (m_progress && status == texts::StatusForumUnreachable)
        m_progress->forumUnreachable();
    if (m_progress && status == texts::StatusReconnecting)
        m_progress->loginDropped();
    if (status != texts::StatusLoginFailed || m_loginFailed)
        return;
    if (m_progress)
        m_progress->loginRefused();
    m_loginFailed = true;
    if (m_events.loginFailed)
        m_events.loginFailed();
}

}  // namespace service
