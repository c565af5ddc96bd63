#include "session/Login.h"

#include "browser/Error.h"
#include "session/LoginButton.h"
#include "session/SessionLog.h"

namespace session {

namespace {
const QString InputTag = QStringLiteral("INPUT");
}  // namespace

Login::Login(const SessionContext& context)
    : m_context(context)
{
}

std::optional<QString> Login::send(const Account& account, SessionState whileWaiting)
{
    fillLoginForm(account);
    if (std::optional<QString> refused = pressLoginButton())
        return refused;
    qCInfo(sessionLog).noquote() << "login submitted for account" << account.name;
    m_context.timers.outcomePoll.setEnabled(true);
    m_context.state.enter(whileWaiting);
    return std::nullopt;
}

// Every INPUT named exactly as the account field receives the account name,
// every password INPUT named exactly as the password field the password,
// the whole page long: a password never goes into a field that would show
// it or send it as plain text.
void Login::fillLoginForm(const Account& account)
{
    const std::shared_ptr<browser::Document> document = m_context.forum.Document();
    browser::ElementCollection& all = document->All();
    const int count = all.length();
    for (int index = 0; index < count; ++index) {
        browser::Element& element = all.item(index);
        if (element.tagName().toUpper() != InputTag)
            continue;
        const QString name = element.Name();
        if (name == m_context.phrases.accountField)
            element.setValue(account.name);
        if (name == m_context.phrases.passwordField && isPasswordInput(element))
            element.setValue(account.password);
    }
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
