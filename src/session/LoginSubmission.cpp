#include "session/LoginSubmission.h"

#include "platform/Texts.h"

namespace session {

namespace {
const QString InputTag = QStringLiteral("INPUT");
const QString SubmitTag = QStringLiteral("BUTTON");
const QString AccountFieldName = QStringLiteral("username");
const QString PasswordFieldName = QStringLiteral("password");
}  // namespace

LoginSubmission::LoginSubmission(const SessionContext& context)
    : m_context(context)
{
}

void LoginSubmission::fillAndSubmit()
{
    fillLoginForm();
    m_context.forum.Document()->getElementsByTagName(SubmitTag)->Click();
    m_context.timer3.setEnabled(true);
    m_context.view.setLabel3(texts::StatusLoggingIn);
    m_context.view.setCommand1Caption(texts::LoggingIn);
}

// Every INPUT element named exactly "username" or "password" is filled, the
// whole page long. The index is a full int, so pages of any size are scanned
// to their last element. The texts are read from the boxes at each write and
// never kept.
void LoginSubmission::fillLoginForm()
{
    const std::shared_ptr<browser::Document> document = m_context.forum.Document();
    const int bound = document->All().length() - 1;
    for (int index = 0; index <= bound; ++index) {
        if (document->All().item(index).tagName().toUpper() != InputTag)
            continue;
        browser::Element& input = document->All().item(index);
        if (input.Name() == AccountFieldName)
            input.setValue(m_context.view.text1());
        if (input.Name() == PasswordFieldName)
            input.setValue(m_context.view.text2());
    }
}

}  // namespace session
