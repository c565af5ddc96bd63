#include "app/LoginPanel.h"

#include "app/AppLog.h"
#include "app/Frmhome.h"
#include "app/StatusTexts.h"
#include "platform/Platform.h"
#include "session/ForumSession.h"

namespace app {

using session::LoginOutcome;
using session::SessionState;

LoginPanel::LoginPanel(Frmhome& window, platform::Platform& platform)
    : m_window(window)
    , m_platform(platform)
{
}

// Blanks count as filled; only an empty box is incomplete, in every state.
void LoginPanel::loginButtonPressed()
{
    const QString account = m_window.accountName();
    const QString password = m_window.password();
    if (account.isEmpty() || password.isEmpty()) {
        m_window.showStatus(texts::StatusIncomplete);
        return;
    }
    switch (m_session->state()) {
    case SessionState::LoggedOut:
        m_session->logIn({account, password});
        return;
    case SessionState::LoggingIn:
        return;
    case SessionState::Online:
    case SessionState::Reconnecting:
    case SessionState::Verifying:
        confirmAndLogOut();
        return;
    }
}

// A re-login under way is stopped the same way an online login is ended.
void LoginPanel::confirmAndLogOut()
{
    const int answer =
        m_platform.messageBox(texts::LogoutConfirmText, texts::LogoutConfirmTitle, platform::MessageButtons::OkCancel);
    if (answer != platform::MessageBoxOk)
        return;
    m_window.clearCredentials();
    m_session->logOut();
}

// The status comes before the caption, as the user reads them.
void LoginPanel::stateEntered(SessionState state)
{
    if (state == SessionState::LoggingIn)
        m_window.showStatus(texts::StatusLoggingIn);
    if (state == SessionState::Reconnecting)
        m_window.showStatus(texts::StatusReconnecting);
    if (state == SessionState::Verifying)
        m_window.showStatus(texts::StatusVerifying);
    m_window.showState(state);
}

void LoginPanel::loginOutcome(const LoginOutcome& outcome)
{
    switch (outcome.kind) {
    case LoginOutcome::Kind::Accepted:
    case LoginOutcome::Kind::Restored:
        m_window.showStatus(texts::StatusOnline);
        return;
    case LoginOutcome::Kind::Refused:
        m_window.showStatus(texts::StatusLoginFailed);
        m_window.clearCredentials();
        return;
    case LoginOutcome::Kind::NotSent:
        m_window.showStatus(texts::StatusLoginFailed);
        return;
    case LoginOutcome::Kind::Unrecognised:
        m_window.showStatus(texts::StatusAnswerNotUnderstood);
        return;
    case LoginOutcome::Kind::LostForGood:
        m_window.showStatus(texts::StatusLoginFailed);
        m_window.clearCredentials();
        return;
    case LoginOutcome::Kind::Unanswered:  // the login page retry shows what follows
    case LoginOutcome::Kind::Dropped:     // the Reconnecting state shows it
        return;
    }
}

void LoginPanel::loginPageChanged(session::LoginPage loginPage)
{
    switch (loginPage) {
    case session::LoginPage::Awaited:
        m_window.setLoginButtonEnabled(false);
        return;
    case session::LoginPage::Shown:
        m_window.setLoginButtonEnabled(true);
        return;
    case session::LoginPage::Unreachable:
        m_window.showStatus(texts::StatusForumUnreachable);
        return;
    case session::LoginPage::Unrecognised:
        m_window.showStatus(texts::StatusForumPageUnrecognised);
        return;
    case session::LoginPage::ReachedAgain:
        m_window.showStatus(texts::StatusNotLoggedIn);
        return;
    }
}

void LoginPanel::loggedOut(session::LogoutResult result)
{
    m_window.showStatus(session::loginEnded(result) ? texts::StatusLoggedOut : texts::StatusLogoutNotConfirmed);
}

// The account box cannot take the focus while it is locked; the user then
// simply clicks into it once it is editable again.
void LoginPanel::accountNameWanted()
{
    if (const platform::Expected<void, QString> focused = m_window.focusAccountName(); !focused)
        qCDebug(appLog).noquote() << "the account box keeps its focus:" << focused.error();
}

// The boxes can be edited only while logged out.
void LoginPanel::runClockTicked(int runSeconds)
{
    const int minutes = runSeconds / 60;
    m_window.showRunTime(texts::RunTimePrefix + QString::number(minutes) + texts::RunTimeSuffix);
    m_window.setCredentialsEditable(m_session->state() == SessionState::LoggedOut);
}

void LoginPanel::linkVisited(const QString& address)
{
    m_window.recordVisitedLink(address);
}

}  // namespace app
