#include "service/HeadlessView.h"

#include "service/ServiceLog.h"

namespace service {

HeadlessView::HeadlessView(QString account, QString password, Events events)
    : m_account(std::move(account))
    , m_password(std::move(password))
    , m_events(std::move(events))
{
}

void HeadlessView::clearCredentials()
{
    m_password.fill(QChar(0));
    m_password.clear();
}

void HeadlessView::showState(session::SessionState state)
{
    const bool triedBefore = m_state != session::SessionState::LoggedOut;
    m_state = state;
    if (state == session::SessionState::LoggedOut && triedBefore && m_events.loginEnded)
        m_events.loginEnded();
}

void HeadlessView::setLoginButtonEnabled(bool enabled)
{
    if (!enabled || m_loginPageSeen || m_state != session::SessionState::LoggedOut)
        return;
    m_loginPageSeen = true;
    if (m_events.loginPageReady)
        m_events.loginPageReady();
}

void HeadlessView::showStatus(const QString& status)
{
    qCDebug(serviceLog).noquote() << "status:" << status;
}

}  // namespace service
