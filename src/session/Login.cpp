/*
 * Fills the forum's login form from an account and presses its submit control. It then switches on
 * the outcome poll and enters the waiting state. When the engine refuses the submission, it stops
 * before either of those steps.
 */
#include "session/Login.h"

#include "browser/Error.h"
#include "session/LoginButton.h"
#include "session/LoginFields.h"
#include "session/SessionLog.h"

namespace session {

Login::Login(const SessionContext& context)
    : m_context(context)
{
}

std::optional<QString> Login::send(const Account& account, SessionState whileWaiting)
{
    fillLoginForm(account);
    // A refusal returns at once: the poll stays off and the state is unchanged, so the caller can
    // report the reason instead.
    if (std::optional<QString> refused = pressLoginButton())
        return refused;
    qCInfo(sessionLog).noquote() << "login submitted for account" << account.name;
    m_context.timers.outcomePoll.setEnabled(true);
    m_context.state.enter(whileWaiting);
    return std::nullopt;
}

// The fields the profile names, the whole page long (see LoginFields.h).
void Login::fillLoginForm(const Account& account)
{
    // Each step fetches the document anew from the browser and holds it for the whole step.
    const std::shared_ptr<browser::Document> document = m_context.forum.Document();
    fillLoginFields(*document, m_context.settings.profile, account);
}

std::optional<QString> Login::pressLoginButton()
{
    const std::shared_ptr<browser::Document> document = m_context.forum.Document();
    browser::Element* button = findLoginButton(*document);
    if (!button) {
        qCWarning(sessionLog) << "login page has no button to press; waiting for the forum's next page";
        return std::nullopt;
    }
    try {
        button->Click();
    } catch (const browser::SubmissionRefused& refused) {
        qCWarning(sessionLog) << "login not sent:" << refused.what();
        return QString::fromUtf8(refused.what());
    }
    return std::nullopt;
}

}  // namespace session
