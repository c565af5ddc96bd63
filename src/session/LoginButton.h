#pragma once

#include "browser/WebBrowser.h"

namespace session {

// An INPUT of type password: the only kind of field the password goes into,
// and the mark of a login form.
bool isPasswordInput(const browser::Element& element);

// The button a login presses on the forum's page: among the page's BUTTON
// elements, the first submit button of a form that holds a password input
// (a login page often has a search form with its own button first), else
// the first BUTTON. Null when the page has no BUTTON. One pass over the page
// and one over its buttons, whatever their number.
browser::Element* findLoginButton(browser::Document& page);

}  // namespace session
