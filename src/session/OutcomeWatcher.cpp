#include "session/OutcomeWatcher.h"

#include "browser/PageText.h"
#include "session/ForumPhrases.h"
#include "session/SessionLog.h"
#include "session/SessionTexts.h"

namespace session {

OutcomeWatcher::OutcomeWatcher(const SessionContext& context, LoginRecovery& recovery)
    : m_context(context)
    , m_recovery(recovery)
{
}

void OutcomeWatcher::tick()
{
    const std::shared_ptr<browser::Document> document = m_context.forum.Document();
    // The page text is read afresh for every search: it is not cached.
    const auto pageContains = [&document](const QString& phrase) {
        return browser::contains(document->body().innertext(), phrase);
    };

    // Each test evaluates all of its searches, in order, before deciding.
    const bool accountShown = pageContains(m_context.view.accountName());
    const bool welcomed = pageContains(forum_phrases::WelcomeBack);
    if (accountShown && welcomed)
        goOnline();

    const bool wrongPassword = pageContains(forum_phrases::WrongPassword);
    const bool emptyCredentials = pageContains(forum_phrases::EmptyCredentials);
    const bool loginFailed = pageContains(forum_phrases::LoginFailed);
    if (wrongPassword || emptyCredentials || loginFailed) {
        returnToLoginAfterFailure(wrongPassword      ? forum_phrases::WrongPassword
                                  : emptyCredentials ? forum_phrases::EmptyCredentials
                                                     : forum_phrases::LoginFailed);
    }
}

// Repeated on every tick while the greeting page stays; only the first one
// is worth a log line.
void OutcomeWatcher::goOnline()
{
    if (!m_context.state.is(SessionState::Online))
        qCInfo(sessionLog).noquote() << "login accepted: the page greets the member with" << forum_phrases::WelcomeBack;
    m_context.view.showStatus(texts::StatusOnline);
    // The keep-alive may already be on: switching it on again keeps its period.
    m_context.timers.keepAlive.setEnabled(true);
    m_context.state.enter(SessionState::Online);
    if (m_recovery.inProgress())
        m_recovery.succeeded();
}

// The outcome poll keeps its setting, and so does the keep-alive unless the
// refused login was the program's own after a drop.
void OutcomeWatcher::returnToLoginAfterFailure(const QString& phrase)
{
    if (!m_context.state.is(SessionState::LoggedOut))
        qCInfo(sessionLog).noquote() << "login refused: the page says" << phrase;
    m_context.view.showStatus(texts::StatusLoginFailed);
    m_context.state.enter(SessionState::LoggedOut);
    // A login the program made by itself and the forum refused is not tried again.
    if (m_recovery.inProgress())
        m_recovery.refused();
    m_context.view.clearCredentials();
    m_context.forum.Navigate(m_context.settings.ForumLoginUrl);
    m_context.view.focusAccountName();
}

}  // namespace session
