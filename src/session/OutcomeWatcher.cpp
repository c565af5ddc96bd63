#include "session/OutcomeWatcher.h"

#include "browser/PageText.h"
#include "platform/Texts.h"

namespace session {

OutcomeWatcher::OutcomeWatcher(const SessionContext& context)
    : m_context(context)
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
    const bool accountShown = pageContains(m_context.view.text1());
    const bool welcomed = pageContains(texts::PhraseWelcomeBack);
    if (accountShown && welcomed)
        goOnline();

    const bool wrongPassword = pageContains(texts::PhraseWrongPassword);
    const bool emptyCredentials = pageContains(texts::PhraseEmptyCredentials);
    const bool loginFailed = pageContains(texts::PhraseLoginFailed);
    if (wrongPassword || emptyCredentials || loginFailed)
        returnToLoginAfterFailure();
}

void OutcomeWatcher::goOnline()
{
    m_context.view.setLabel3(texts::StatusOnline);
    // Timer2 may already be on: switching it on again keeps its period.
    m_context.timer2.setEnabled(true);
    m_context.view.setCommand1Caption(texts::Online);
}

// Timer2 and Timer3 keep their setting.
void OutcomeWatcher::returnToLoginAfterFailure()
{
    m_context.view.setLabel3(texts::StatusLoginFailed);
    m_context.view.setCommand1Caption(texts::LoggedOut);
    m_context.view.setText1(QString());
    m_context.view.setText2(QString());
    m_context.forum.Navigate(m_context.settings.ForumLoginUrl);
    m_context.view.focusText1();
}

}  // namespace session
