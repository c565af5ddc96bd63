#pragma once

#include "browser/contract/WebBrowser.h"

#include <vector>

namespace browser {

class HtmlElement;

// A snapshot collection of elements in tree order (All, links and the
// result of getElementsByTagName).
class ElementList final : public ElementCollection {
public:
    ElementList() = default;
    explicit ElementList(std::vector<HtmlElement*> items);

    int length() const override;
    Element& item(int index) const override;
    // Clicks the first element; an empty collection clicks nothing.
    void click() override;

    void append(HtmlElement* element) { m_items.push_back(element); }
    const std::vector<HtmlElement*>& items() const { return m_items; }

private:
    std::vector<HtmlElement*> m_items;
};

}  // namespace browser
