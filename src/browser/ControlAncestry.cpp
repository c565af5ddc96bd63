#include "browser/ControlAncestry.h"

#include "browser/HtmlElement.h"

#include <vector>

namespace browser {

namespace {

bool isDisabledFieldset(const HtmlElement& element)
{
    return element.is(QLatin1String("fieldset")) && element.hasAttribute(QLatin1String("disabled"));
}

}  // namespace

bool ControlAncestry::isDisabled(const HtmlElement& control)
{
    return control.hasAttribute(QLatin1String("disabled")) || inherited(control).disabledByFieldset;
}

bool ControlAncestry::isInsideDatalist(const HtmlElement& control)
{
    return inherited(control).insideDatalist;
}

// An element inherits from its parent, and from the parent itself: a
// disabled fieldset disables each child but its first legend, a datalist
// holds each child. Walks up to the nearest ancestor already worked out (or
// the root) and works the answer out downwards from there, keeping it for
// each element on the way.
ControlAncestry::Inherited ControlAncestry::inherited(const HtmlElement& element)
{
    std::vector<const HtmlElement*> notWorkedOut;
    Inherited from;
    for (const HtmlElement* current = &element; current->parent(); current = current->parent()) {
        if (const auto known = m_inherited.find(current); known != m_inherited.end()) {
            from = known->second;
            break;
        }
        notWorkedOut.push_back(current);
    }
    for (auto below = notWorkedOut.rbegin(); below != notWorkedOut.rend(); ++below) {
        const HtmlElement& parent = *(*below)->parent();
        from.disabledByFieldset = from.disabledByFieldset || (isDisabledFieldset(parent) && *below != firstLegend(parent));
        from.insideDatalist = from.insideDatalist || parent.is(QLatin1String("datalist"));
        m_inherited.emplace(*below, from);
    }
    return from;
}

const HtmlElement* ControlAncestry::firstLegend(const HtmlElement& fieldset)
{
    const auto [entry, added] = m_firstLegends.try_emplace(&fieldset, nullptr);
    if (added) {
        for (const DomChild& child : fieldset.children()) {
            if (child.element && child.element->is(QLatin1String("legend"))) {
                entry->second = child.element;
                break;
            }
        }
    }
    return entry->second;
}

}  // namespace browser
