#pragma once

#include "browser/FormEncoding.h"
#include "browser/PageRequest.h"

#include <optional>
#include <vector>

namespace browser {

class HtmlElement;

// The load that submitting the form through the submitter starts: its entry
// list as the HTML form submission algorithm builds it (named, enabled
// controls in tree order, checked checkboxes and radios, selected options,
// textareas, and of all buttons only the submitter); method,
// action and enctype (the submitter's formmethod/formaction/formenctype win),
// data encoded in the first valid accept-charset label, else in the page's
// charset. GET replaces the action's query, POST keeps it; an empty action
// is the page's own address.
std::optional<PageRequest> formSubmission(const HtmlElement& form, const HtmlElement* submitter);

}  // namespace browser
