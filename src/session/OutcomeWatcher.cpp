#include "session/OutcomeWatcher.h"

#include "session/ProfileMismatch.h"
#include "session/SessionLog.h"

namespace session {

OutcomeWatcher::OutcomeWatcher(const SessionContext& context, Recovery& recovery)
    : m_context(context)
    , m_recovery(recovery)
{
}

void OutcomeWatcher::tick()
{
    const PageVerdict& verdict = m_context.page.verdict();
    if (!verdict.readable())
        return;

    if (verdict.greets(m_context.account.name()))
        goOnline(verdict);
    if (verdict.refusalPhrase()) {
        returnToLoginAfterRefusal(*verdict.refusalPhrase());
        return;
    }
    // A greeted member is online by now, so only an answer that neither
    // greets nor refuses gets here while the login is still being made.
    if (m_context.state.is(SessionState::LoggingIn) && m_recovery.answersTheLogin(verdict)
        && verdict.kind() != PageVerdict::Kind::FailedLoad)
        reportUnrecognisedAnswer(verdict);
}

// Repeated on every tick while the greeting page stays; only the first one
// is worth a log line.
void OutcomeWatcher::goOnline(const PageVerdict& verdict)
{
    const bool reconnecting = m_context.state.is(SessionState::Reconnecting);
    if (!m_context.state.is(SessionState::Online))
        qCInfo(sessionLog).noquote() << "login accepted: the page greets the member with"
                                     << verdict.welcomePhrase();
    if (reconnecting)
        m_recovery.restored();
    m_context.events.loginOutcome({reconnecting ? LoginOutcome::Kind::Restored : LoginOutcome::Kind::Accepted, {}});
    // The keep-alive may already be on: switching it on again keeps its period.
    m_context.timers.keepAlive.setEnabled(true);
    m_context.state.enter(SessionState::Online);
}

// The outcome poll keeps its setting, and so does the keep-alive unless the
// refused login was the session's own after a drop.
void OutcomeWatcher::returnToLoginAfterRefusal(const QString& phrase)
{
    const bool reconnecting = m_context.state.is(SessionState::Reconnecting);
    if (!m_context.state.is(SessionState::LoggedOut))
        qCInfo(sessionLog).noquote() << "login refused: the page says" << phrase;
    // A login the session made by itself and the forum refused is not tried again.
    if (reconnecting)
        m_recovery.lostForGood();
    m_context.account.forget();
    m_context.events.loginOutcome(
        {reconnecting ? LoginOutcome::Kind::LostForGood : LoginOutcome::Kind::Refused, phrase});
    m_context.state.enter(SessionState::LoggedOut);
    m_context.forum.Navigate(m_context.settings.ForumLoginUrl);
    m_context.events.accountNameWanted();
}

// The forum answered, but with a page that neither greets the account nor
// refuses it (an expired form, an error page): waiting longer would not
// change it.
void OutcomeWatcher::reportUnrecognisedAnswer(const PageVerdict& verdict)
{
    const platform::ForumProfile& profile = m_context.settings.profile;
    const QString hint = verdict.welcomesMember()
                             ? QStringLiteral("it shows %1 but not the account name; %2")
                                   .arg(verdict.welcomePhrase(), profileKeyHint(platform::profile_keys::WelcomeNamesAccount))
                             : QStringLiteral("it shows none of the welcome or failure phrases; %1")
                                   .arg(profileKeyHint(platform::profile_keys::WelcomePhrases, profile.welcomePhrases));
    qCWarning(sessionLog).noquote() << "login answered with a page that is not understood (" +
                                           QString::fromLatin1(describe(verdict.kind())) + QStringLiteral("):")
                                    << QLatin1Char('"') + verdict.excerpt() + QLatin1Char('"')
                                    << QStringLiteral("- %1; or check the forum address (--forum, forum=) and log in again").arg(hint);
    m_recovery.stop();
    m_context.account.forget();
    m_context.events.loginOutcome({LoginOutcome::Kind::Unrecognised, verdict.excerpt()});
    m_context.state.enter(SessionState::LoggedOut);
    m_context.forum.Navigate(m_context.settings.ForumLoginUrl);
}

}  // namespace session
