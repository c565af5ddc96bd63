#pragma once

#include "browser/contract/WebBrowser.h"
#include "config/ForumProfile.h"
#include "session/Account.h"

#include <vector>

namespace session {

// The inputs a login writes on the forum's login page: every INPUT named
// as the profile's username field receives the account name, and every
// password INPUT named as its password field the password. A password never
// goes into a field that would show it or send it as plain text. Element
// names are compared exactly; tag names in any case.
struct LoginFields {
    std::vector<browser::Element*> accountInputs;
    std::vector<browser::Element*> passwordInputs;
};

// One pass over the page. The elements live as long as the document.
LoginFields findLoginFields(browser::Document& page, const config::ForumProfile& profile);

// Writes the account name and the password into those fields.
void fillLoginFields(browser::Document& page, const config::ForumProfile& profile, const Account& account);

}  // namespace session
