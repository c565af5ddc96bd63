#pragma once

#include "browser/contract/WebBrowser.h"

#include <QString>

namespace check {

// The most input names a finding lists; a page may have tens of thousands.
inline constexpr int MaxListedInputNames = 50;

// The names of the page's named INPUT elements, each once and in page order,
// as a finding lists them for a field that is not there: "none", or the
// first MaxListedInputNames names (made printable) followed by "… and N
// more" when there are more. One pass over the page.
QString listInputNames(browser::Document& page);

}  // namespace check
