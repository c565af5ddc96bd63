#pragma once

#include "browser/contract/WebBrowser.h"

#include <QUrl>

namespace session {

// On the page a logout link led to, the control that confirms the logout
// the way a person would press it ("do you want to log out?" and a button):
// the first submit control of a form that submits to an address matching
// the logout address (session/ProfileAddress.h), else of the one form that
// posts back to the page's own address. Only forms on the forum's origin
// count, and never one holding a password input. Null when the page asks
// nothing of the kind. The element lives as long as the document.
browser::Element* findLogoutConfirmation(browser::Document& page, const QUrl& pageAddress, const QUrl& logoutAddress);

}  // namespace session
