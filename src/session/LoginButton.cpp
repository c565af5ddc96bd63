#include "session/LoginButton.h"

#include <QSet>

namespace session {

namespace {

const QString InputTag = QStringLiteral("INPUT");
const QString ButtonTag = QStringLiteral("BUTTON");
const QString PasswordType = QStringLiteral("password");

QSet<const browser::Element*> formsWithPasswordInput(browser::Document& page)
{
    QSet<const browser::Element*> forms;
    browser::ElementCollection& all = page.All();
    const int count = all.length();
    for (int index = 0; index < count; ++index) {
        const browser::Element& element = all.item(index);
        if (element.form() && isPasswordInput(element))
            forms.insert(element.form());
    }
    return forms;
}

}  // namespace

bool isPasswordInput(const browser::Element& element)
{
    return element.tagName().toUpper() == InputTag && element.controlType() == PasswordType;
}

browser::Element* findLoginButton(browser::Document& page)
{
    const std::unique_ptr<browser::ElementCollection> buttons = page.getElementsByTagName(ButtonTag);
    const int count = buttons->length();
    if (count == 0)
        return nullptr;
    const QSet<const browser::Element*> loginForms = formsWithPasswordInput(page);
    for (int index = 0; index < count; ++index) {
        browser::Element& button = buttons->item(index);
        if (button.isSubmitButton() && loginForms.contains(button.form()))
            return &button;
    }
    return &buttons->item(0);
}

}  // namespace session
