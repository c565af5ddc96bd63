/*
 * Drives one account's forum session without a window and turns its events into progress reports
 * and the account's end. The constructor wires the headless browser and the session together, and
 * start() hands the account to the session. The session then calls back into stateEntered,
 * loginOutcome and the other handlers, which forward to the optional AccountProgress and, for a
 * login that cannot go on, schedule loginOver through endLogin.
 */
#include "service/AccountSession.h"

#include "platform/LogOutput.h"
#include "service/ServiceLog.h"

#include <QTimer>

namespace service {

using session::LoginOutcome;

AccountSession::AccountSession(session::Account account, browser::NetworkHost& network,
                               const config::Settings& settings, platform::Platform& platform,
                               const session::SessionTimers& timers,
                               std::function<void(const QString& reason)> loginOver, AccountProgress* progress)
    : m_name(account.name)
    , m_passwordOrigin(account.passwordOrigin)
    , m_settings(settings)
    , m_forum(network)
    , m_account(std::move(account))
    , m_loginOver(std::move(loginOver))
    , m_progress(progress)
    , m_session(*this, m_forum, timers, platform, m_settings)
{
    m_session.tagLogLines(m_name);
    // Only the forum's own origin (scheme, host, port) may receive the password.
    m_forum.setPasswordOrigin(QUrl(settings.forumLoginUrl));
    // The run time is only ever shown in a window.
    timers.runClock.setEnabled(false);
}

void AccountSession::start()
{
    const platform::ScopedLogTag tag(m_name);
    qCInfo(serviceLog) << "loading the forum's login page";
    m_forum.setSilent(true);
    m_forum.navigate(m_settings.forumLoginUrl);
    // The account is moved into the session and the optional emptied, so from here on only the
    // session holds the account's data.
    m_session.logIn(std::move(*m_account));
    m_account.reset();
}

void AccountSession::logOut(std::function<void(session::LogoutResult)> done)
{
    // loggingOut is reported only when there is a login to end, and loggedOut only when the result
    // is not NothingToEnd, so an account that never logged in reports neither; done is called in
    // every case.
    if (m_progress && m_session.state() != session::SessionState::LoggedOut)
        m_progress->loggingOut();
    m_session.logOutNow([this, done = std::move(done)](session::LogoutResult result) {
        if (m_progress && result != session::LogoutResult::NothingToEnd)
            m_progress->loggedOut(session::loginEnded(result));
        done(result);
    });
}

void AccountSession::stateEntered(session::SessionState state)
{
    if (m_progress)
        m_progress->stateChanged(state);
}

void AccountSession::loginPageChanged(session::LoginPage loginPage)
{
    if (!m_progress)
        return;
    // Other login page states report nothing.
    if (loginPage == session::LoginPage::Unreachable)
        m_progress->forumUnreachable();
    else if (loginPage == session::LoginPage::Unrecognised)
        m_progress->loginPageUnrecognised();
}

void AccountSession::keepAliveAnswered(session::KeepAliveResult result)
{
    if (!m_progress)
        return;
    // Only StillGreeted counts as greeted; NoPage and NoLongerGreeted both report false, each with
    // its own words.
    switch (result) {
    case session::KeepAliveResult::StillGreeted:
        m_progress->keepAliveReloaded(true, QStringLiteral("the page shows the member's signs"));
        return;
    case session::KeepAliveResult::NoPage:
        m_progress->keepAliveReloaded(false, QStringLiteral("no page (the forum or the network is down)"));
        return;
    case session::KeepAliveResult::NoLongerGreeted:
        m_progress->keepAliveReloaded(false, QStringLiteral("the page no longer shows the member's signs"));
        return;
    }
}

void AccountSession::loginOutcome(const LoginOutcome& outcome)
{
    const platform::ScopedLogTag tag(m_name);
    switch (outcome.kind) {
    case LoginOutcome::Kind::Dropped:
        if (m_progress)
            m_progress->loginDropped();
        return;  // the session has said so in its log
    case LoginOutcome::Kind::Accepted:
    case LoginOutcome::Kind::Restored:
        return;  // the session has said so in its log
    case LoginOutcome::Kind::Unanswered:
        qCWarning(serviceLog) << "the forum did not answer the login; it is sent again once the login page loads";
        return;
    case LoginOutcome::Kind::Refused:
    // Both refusals first report the refusal, then schedule the end, so a tracker keeps Refused
    // rather than the end that follows.
    case LoginOutcome::Kind::LostForGood:
        if (m_progress)
            m_progress->loginRefused();
        endLogin(QStringLiteral("the forum refused the %1 (\"%2\"); %3")
                     .arg(outcome.kind == LoginOutcome::Kind::Refused ? QStringLiteral("login")
                                                                      : QStringLiteral("new login after a drop"),
                          outcome.detail, credentials::rightPasswordAdvice(m_passwordOrigin, m_name)));
        return;
    // NotSent and Unrecognised end the login without telling progress anything here.
    case LoginOutcome::Kind::NotSent:
        endLogin(QStringLiteral("the login could not be sent: %1").arg(outcome.detail));
        return;
    case LoginOutcome::Kind::Unrecognised:
        endLogin(QStringLiteral("the forum answered the login with a page that is not understood (\"%1\"); check --forum or forum=")
                     .arg(outcome.detail));
        return;
    }
}

// Runs after the session handler that reported it has returned. The
// session reports a login's end once.
void AccountSession::endLogin(const QString& reason)
{
    // Deferred to the event loop with the forum as context: loginOver may destroy this session,
    // which must not happen inside the session's handler, and if the forum is destroyed first Qt
    // drops the call.
    QTimer::singleShot(0, &m_forum, [this, reason] { m_loginOver(reason); });
}

}  // namespace service
