#include "session/Login.h"

#include "browser/Error.h"
#include "session/LoginButton.h"
#include "session/SessionLog.h"
#include "session/SessionTexts.h"

namespace session {

namespace {
const QString InputTag = QStringLiteral("INPUT");
const QString AccountFieldName = QStringLiteral("username");
const QString PasswordFieldName = QStringLiteral("password");
}  // namespace

Login::Login(const SessionContext& context)
    : m_context(context)
{
}

bool Login::fillAndSubmit(const QString& status)
{
    fillLoginForm();
    if (!pressLoginButton()) {
        m_context.view.showStatus(texts::StatusLoginFailed);
        return false;
    }
    qCInfo(sessionLog).noquote() << "login submitted for account" << m_context.view.accountName();
    m_context.timers.outcomePoll.setEnabled(true);
    m_context.view.showStatus(status);
    m_context.state.enter(SessionState::LoggingIn);
    return true;
}

// Every INPUT named exactly "username" receives the account name, every
// password INPUT named exactly "password" the password, the whole page long:
// a password never goes into a field that would show it or send it as plain
// text. The texts are read from the boxes at each write and never kept.
void Login::fillLoginForm()
{
    const std::shared_ptr<browser::Document> document = m_context.forum.Document();
    browser::ElementCollection& all = document->All();
    const int count = all.length();
    for (int index = 0; index < count; ++index) {
        browser::Element& element = all.item(index);
        if (element.tagName().toUpper() != InputTag)
            continue;
        const QString name = element.Name();
        if (name == AccountFieldName)
            element.setValue(m_context.view.accountName());
        if (name == PasswordFieldName && isPasswordInput(element))
            element.setValue(m_context.view.password());
    }
}

// A page without a button still counts as submitted: the forum's next page
// decides the outcome.
bool Login::pressLoginButton()
{
    const std::shared_ptr<browser::Document> document = m_context.forum.Document();
    browser::Element* button = findLoginButton(*document);
    if (!button) {
        qCWarning(sessionLog) << "login page has no button to press; waiting for the forum's next page";
        return true;
    }
    try {
        button->Click();
    } catch (const browser::SubmissionRefused& refused) {
        qCWarning(sessionLog) << "login not sent:" << refused.what();
        return false;
    }
    return true;
}

}  // namespace session
