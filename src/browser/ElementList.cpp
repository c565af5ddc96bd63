#include "browser/ElementList.h"

#include "browser/contract/Error.h"
#include "browser/HtmlElement.h"

namespace browser {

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

void ElementList::click()
{
    // A page without buttons still goes through the login steps; its answer
    // decides the outcome, so clicking nothing is not a failure.
    if (!m_items.empty())
        m_items.front()->click();
}

}  // namespace browser
