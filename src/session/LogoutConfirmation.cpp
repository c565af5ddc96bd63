/*
 * Finds the control that confirms a logout on the page a logout link led to. formsOf records, in
 * one pass, each form's first submit control and whether the form holds a password input.
 * findLogoutConfirmation keeps only the forms on the logout address's origin and prefers one whose
 * action matches the logout address. Otherwise it accepts only a single form that posts back to
 * the page's own path.
 */
#include "session/LogoutConfirmation.h"

#include "browser/contract/WebAddress.h"
#include "session/LoginButton.h"
#include "session/ProfileAddress.h"

#include <algorithm>
#include <vector>

namespace session {

namespace {

const QString FormTag = QStringLiteral("FORM");

struct FormControls {
    const browser::Element* form = nullptr;
    browser::Element* submit = nullptr;  // its first submit control
    bool holdsPassword = false;
};

// The page's forms with what a confirmation needs to know of them, in one pass.
std::vector<FormControls> formsOf(browser::Document& page)
{
    std::vector<FormControls> forms;
    browser::ElementCollection& all = page.all();
    const int count = all.length();
    for (int index = 0; index < count; ++index) {
        browser::Element& element = all.item(index);
        // A FORM opens an entry, and the elements after it that it owns fill in that entry.
        if (element.tagName().compare(FormTag, Qt::CaseInsensitive) == 0) {
            forms.push_back({&element});
            continue;
        }
        const browser::Element* owner = element.form();
        const auto entry = std::find_if(forms.begin(), forms.end(), [owner](const FormControls& f) { return f.form == owner; });
        // Controls without an owner, or whose form was not met earlier in page order, are ignored.
        if (!owner || entry == forms.end())
            continue;
        entry->holdsPassword = entry->holdsPassword || isPasswordInput(element);
        // Only the first submit control of each form is kept.
        if (!entry->submit && element.isSubmitButton())
            entry->submit = &element;
    }
    return forms;
}

}  // namespace

browser::Element* findLogoutConfirmation(browser::Document& page, const QUrl& pageAddress, const QUrl& logoutAddress)
{
    std::vector<FormControls> usable;
    for (const FormControls& form : formsOf(page)) {
        if (form.submit && !form.holdsPassword && browser::isSameOrigin(QUrl(form.form->formAction()), logoutAddress))
            usable.push_back(form);
    }
    for (const FormControls& form : usable) {
        if (matchesProfileAddress(QUrl(form.form->formAction()), logoutAddress))
            return form.submit;
    }
    const auto postsBack = [&pageAddress](const FormControls& form) {
        const QUrl action(form.form->formAction());
        return browser::isSameOrigin(action, pageAddress) && action.path() == pageAddress.path();
    };
    // Several forms posting back would make the choice a guess, so zero or more than one give
    // null. For example, one posting-back form plus a same-origin search form posting to another
    // path yields the first form's control.
    if (std::count_if(usable.begin(), usable.end(), postsBack) != 1)
        return nullptr;
    return std::find_if(usable.begin(), usable.end(), postsBack)->submit;
}

}  // namespace session
