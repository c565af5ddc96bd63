/*
 * Folds an account's session reports into one AccountStatus. Each report goes through enter(),
 * which sets the state, clears onlineSince outside Online, marks the first outcome, keeps a
 * non-empty error and then hands the status to the change callback. Keep-alive reports bypass
 * enter and leave the state alone.
 */
#include "service/AccountStatusTracker.h"

namespace service {

AccountStatusTracker::AccountStatusTracker(const QString& account, Changed changed)
    : m_changed(std::move(changed))
{
    m_status.account = account;
}

void AccountStatusTracker::stateChanged(session::SessionState state)
{
    switch (state) {
    case session::SessionState::LoggingIn:
        // A login made again after a drop stays "reconnecting" until it is answered.
        if (m_status.state != AccountStatus::State::Reconnecting)
            enter(AccountStatus::State::LoggingIn);
        break;
    case session::SessionState::Online:
        m_status.onlineSince = QDateTime::currentDateTimeUtc();
        // Going online clears the last error; any other state keeps the previous error unless it
        // brings its own.
        m_status.lastError.clear();
        enter(AccountStatus::State::Online);
        break;
    case session::SessionState::Verifying:
        enter(AccountStatus::State::Verifying,
              QStringLiteral("a page showed neither the member nor a guest (check welcome-phrases and logout-link)"));
        break;
    case session::SessionState::LoggedOut:
    case session::SessionState::Reconnecting:
        // The states that say why (refused, unreachable, dropped) come on their own.
        break;
    }
}

void AccountStatusTracker::loginRefused()
{
    enter(AccountStatus::State::Refused, QStringLiteral("the forum refused the login"));
}

void AccountStatusTracker::forumUnreachable()
{
    enter(AccountStatus::State::Unreachable, QStringLiteral("the forum's login page did not load"));
}

void AccountStatusTracker::loginPageUnrecognised()
{
    enter(AccountStatus::State::LoginPageUnrecognised,
          QStringLiteral("the forum answered with a page that is not its login page (check login-page and login-page-phrases)"));
}

void AccountStatusTracker::loginDropped()
{
    enter(AccountStatus::State::Reconnecting, QStringLiteral("the forum dropped the login"));
}

void AccountStatusTracker::keepAliveReloaded(bool stillGreeted, const QString& result)
{
    m_status.lastKeepAlive = QDateTime::currentDateTimeUtc();
    m_status.lastKeepAliveResult = result;
    // A good reload leaves lastError as it was; only a failed one overwrites it.
    if (!stillGreeted)
        m_status.lastError = QStringLiteral("keep-alive reload: ") + result;
    if (m_changed)
        m_changed(m_status);
}

void AccountStatusTracker::loggingOut()
{
    enter(AccountStatus::State::LoggingOut);
}

void AccountStatusTracker::loggedOut(bool confirmed)
{
    if (confirmed)
        enter(AccountStatus::State::LoggedOut);
    else
        enter(AccountStatus::State::LogoutNotConfirmed,
              QStringLiteral("the forum did not confirm the logout (check logout-link)"));
}

void AccountStatusTracker::ended(const QString& reason)
{
    // A refusal is reported before the account's end, so the end that follows keeps the state
    // Refused and its error.
    if (m_status.state == AccountStatus::State::Refused)
        return;
    enter(AccountStatus::State::Ended, reason);
}

void AccountStatusTracker::enter(AccountStatus::State state, const QString& error)
{
    m_status.state = state;
    if (state != AccountStatus::State::Online)
        m_status.onlineSince = QDateTime();
    // Every state except Starting and LoggingIn counts as an outcome, Verifying and the logout
    // states included, and the flag never goes back to false.
    if (state != AccountStatus::State::Starting && state != AccountStatus::State::LoggingIn)
        m_status.hadFirstOutcome = true;
    if (!error.isEmpty())
        m_status.lastError = error;
    // The callback may be empty, and then only the stored status changes.
    if (m_changed)
        m_changed(m_status);
}

}  // namespace service
