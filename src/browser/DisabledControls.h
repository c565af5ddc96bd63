#pragma once

#include <unordered_map>

namespace browser {

class HtmlElement;

// Which controls of a page are disabled: by their own disabled attribute,
// or by a disabled fieldset they are inside of, unless they are inside that
// fieldset's first legend. What it works out for an element's ancestors is
// kept, so asking about every control of a page costs time in proportion to
// the page, however many controls one fieldset holds and however deep they
// sit. One lives for one look at a page (an entry list, a click): the tree
// does not change meanwhile.
class DisabledControls {
public:
    bool isDisabled(const HtmlElement& control);

private:
    bool disabledByFieldset(const HtmlElement& element);
    const HtmlElement* firstLegend(const HtmlElement& fieldset);

    std::unordered_map<const HtmlElement*, bool> m_disabledByFieldset;
    std::unordered_map<const HtmlElement*, const HtmlElement*> m_firstLegends;  // null: the fieldset has none
};

}  // namespace browser
