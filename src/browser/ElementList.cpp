#include "browser/ElementList.h"

#include "browser/Error.h"
#include "browser/HtmlDocument.h"
#include "browser/HtmlElement.h"

#include <algorithm>

namespace browser {

namespace {

bool formHoldsPasswordField(const HtmlElement& form)
{
    const auto& elements = form.document().elements();
    return std::any_of(elements.begin(), elements.end(), [&form](const HtmlElement* element) {
        return element->formOwner() == &form && element->is(QLatin1String("input"))
            && element->controlType() == QLatin1String("password");
    });
}

}  // namespace

ElementList::ElementList(std::vector<HtmlElement*> items)
    : m_items(std::move(items))
{
}

int ElementList::length() const
{
    return static_cast<int>(m_items.size());
}

Element& ElementList::item(int index) const
{
    if (index < 0 || index >= length())
        throw Error("Index " + std::to_string(index) + " is out of range: the collection holds "
                    + std::to_string(length()) + " elements.");
    return *m_items[static_cast<size_t>(index)];
}

void ElementList::Click()
{
    // A page without buttons still goes through the login steps; its answer
    // decides the outcome, so clicking nothing is not a failure.
    if (m_items.empty())
        return;
    for (HtmlElement* element : m_items) {
        if (element->isSubmitButton() && element->formOwner() && formHoldsPasswordField(*element->formOwner())) {
            element->Click();
            return;
        }
    }
    m_items.front()->Click();
}

}  // namespace browser
