#pragma once

#include "browser/contract/WebBrowser.h"

namespace session {

// An INPUT of type password: the only kind of field the password goes into,
// and the mark of a login form.
bool isPasswordInput(const browser::Element& element);

// The control a login presses on the forum's page: the first submit BUTTON
// of a form that holds a password input (a login page often has a search
// form with its own button first), else that form's first INPUT of type
// submit or image. Never a control of another form, which may send what it
// holds anywhere: null when the login form has no submit control, and the
// login is then not sent. At most two passes over the page and one over its
// buttons, whatever their number.
browser::Element* findLoginButton(browser::Document& page);

}  // namespace session
