#pragma once

#include "browser/contract/WebBrowser.h"

#include <QStringList>

namespace check {

// The page's forms as --check quotes them, one line each: where the form
// submits to and its named controls with their types, the password input
// marked, controls alike in a row counted, e.g.
//   form 2 → http://…/logging.php?action=login: username (text), password (password: the password input),
//   cookietime (radio) ×4, loginsubmit (submit)
// Controls outside any form are listed last. At most the first few forms
// and controls per form are listed, then how many more there are.
QStringList formListing(browser::Document& page);

}  // namespace check
