#pragma once

#include <unordered_map>

namespace browser {

class HtmlElement;

// What a control's ancestors make of it when a form is submitted: a
// disabled fieldset disables it (unless it is inside that fieldset's first
// legend), and a datalist keeps it out of the form's entries. What it works
// out for an element is kept for the element's descendants, so asking about
// every control of a page costs time in proportion to the page, however
// many controls one fieldset holds and however deep they sit. One lives for
// one look at a page (an entry list, a click): the tree does not change
// meanwhile.
class ControlAncestry {
public:
    // By its own disabled attribute or by a fieldset.
    bool isDisabled(const HtmlElement& control);
    bool isInsideDatalist(const HtmlElement& control);

private:
    struct Inherited {
        bool disabledByFieldset = false;
        bool insideDatalist = false;
    };

    Inherited inherited(const HtmlElement& element);
    const HtmlElement* firstLegend(const HtmlElement& fieldset);

    std::unordered_map<const HtmlElement*, Inherited> m_inherited;
    std::unordered_map<const HtmlElement*, const HtmlElement*> m_firstLegends;  // null: the fieldset has none
};

}  // namespace browser
