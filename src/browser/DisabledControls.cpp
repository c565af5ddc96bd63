#include "browser/DisabledControls.h"

#include "browser/HtmlElement.h"

#include <vector>

namespace browser {

namespace {

bool isDisabledFieldset(const HtmlElement& element)
{
    return element.is(QLatin1String("fieldset")) && element.hasAttribute(QLatin1String("disabled"));
}

}  // namespace

bool DisabledControls::isDisabled(const HtmlElement& control)
{
    return control.hasAttribute(QLatin1String("disabled")) || disabledByFieldset(control);
}

// An element is disabled by a fieldset when its parent is, or when its
// parent is a disabled fieldset and the element is not that fieldset's first
// legend. Walks up to the nearest ancestor already worked out (or the root)
// and works the answer out downwards from there, keeping it for each element
// on the way.
bool DisabledControls::disabledByFieldset(const HtmlElement& element)
{
    std::vector<const HtmlElement*> notWorkedOut;
    bool disabled = false;
    for (const HtmlElement* current = &element; current->parent(); current = current->parent()) {
        if (const auto known = m_disabledByFieldset.find(current); known != m_disabledByFieldset.end()) {
            disabled = known->second;
            break;
        }
        notWorkedOut.push_back(current);
    }
    for (auto below = notWorkedOut.rbegin(); below != notWorkedOut.rend(); ++below) {
        const HtmlElement& parent = *(*below)->parent();
        disabled = disabled || (isDisabledFieldset(parent) && *below != firstLegend(parent));
        m_disabledByFieldset.emplace(*below, disabled);
    }
    return disabled;
}

const HtmlElement* DisabledControls::firstLegend(const HtmlElement& fieldset)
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
