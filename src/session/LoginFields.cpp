/*
 * Collects the login inputs named by the forum profile in a single pass over every element of the
 * page, then writes the account into them.
 */
#include "session/LoginFields.h"

#include "browser/contract/ElementTags.h"
#include "session/LoginButton.h"

namespace session {

LoginFields findLoginFields(browser::Document& page, const config::ForumProfile& profile)
{
    LoginFields fields;
    browser::ElementCollection& all = page.all();
    const int count = all.length();
    for (int index = 0; index < count; ++index) {
        browser::Element& element = all.item(index);
        if (!browser::hasTag(element, browser::InputTag))
            continue;
        const QString name = element.name();
        if (name == profile.usernameField)
            fields.accountInputs.push_back(&element);
        // An INPUT named as the password field but not of type password is left unfilled. When
        // both profile names are equal, one password input lands in both lists.
        if (name == profile.passwordField && isPasswordInput(element))
            fields.passwordInputs.push_back(&element);
    }
    return fields;
}

void fillLoginFields(browser::Document& page, const config::ForumProfile& profile, const Account& account)
{
    const LoginFields fields = findLoginFields(page, profile);
    for (browser::Element* input : fields.accountInputs)
        input->setValue(account.name);
    // Password inputs are written after account inputs, so an element in both lists ends up
    // holding the password.
    for (browser::Element* input : fields.passwordInputs)
        input->setValue(account.password);
}

}  // namespace session
