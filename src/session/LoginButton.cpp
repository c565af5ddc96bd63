/*
 * Finds the submit control a login presses. It first gathers the set of forms that own a password
 * input. It then searches submit BUTTONs, and after them submit INPUTs over the whole page; each
 * search stops at its first match inside one of those forms.
 */
#include "session/LoginButton.h"

#include "browser/contract/ElementTags.h"

#include <QSet>

namespace session {

namespace {

const QString PasswordType = QStringLiteral("password");

using Forms = QSet<const browser::Element*>;

// Controls with no owning form are skipped, so the set never holds null and a form-less control
// can never match in firstSubmitControl.
Forms formsWithPasswordInput(browser::ElementCollection& all)
{
    Forms forms;
    const int count = all.length();
    for (int index = 0; index < count; ++index) {
        const browser::Element& element = all.item(index);
        if (element.form() && isPasswordInput(element))
            forms.insert(element.form());
    }
    return forms;
}

// The first submit control with that tag (a BUTTON, or an INPUT of type
// submit or image) in one of the login forms; null when there is none.
browser::Element* firstSubmitControl(browser::ElementCollection& elements, QLatin1String tag, const Forms& loginForms)
{
    const int count = elements.length();
    for (int index = 0; index < count; ++index) {
        browser::Element& element = elements.item(index);
        if (browser::hasTag(element, tag) && element.isSubmitButton() && loginForms.contains(element.form()))
            return &element;
    }
    return nullptr;
}

}  // namespace

bool isPasswordInput(const browser::Element& element)
{
    // The control type is compared exactly with "password"; only the tag is matched through
    // hasTag.
    return browser::hasTag(element, browser::InputTag) && element.controlType() == PasswordType;
}

browser::Element* findLoginButton(browser::Document& page)
{
    browser::ElementCollection& all = page.all();
    const Forms loginForms = formsWithPasswordInput(all);
    // BUTTONs come from their own collection, owned here and released on return; INPUTs are
    // searched in the whole-page collection.
    const std::unique_ptr<browser::ElementCollection> buttons = page.getElementsByTagName(browser::ButtonTag);
    if (browser::Element* button = firstSubmitControl(*buttons, browser::ButtonTag, loginForms))
        return button;
    return firstSubmitControl(all, browser::InputTag, loginForms);
}

}  // namespace session
