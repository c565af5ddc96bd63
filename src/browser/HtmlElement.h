#pragma once

#include "browser/contract/WebBrowser.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace browser {

class HtmlDocument;
class HtmlElement;

// A child of an element: another element or a run of text.
struct DomChild {
    HtmlElement* element = nullptr;  // null for text
    QString text;
};

using Attributes = std::vector<std::pair<QString, QString>>;

// One element of a loaded page. The document owns every element; an element
// holds plain pointers to its parent and children, so trees of any depth are
// freed without recursion.
class HtmlElement final : public Element {
public:
    HtmlElement(HtmlDocument& document, QString localName, Attributes attributes);

    QString tagName() const override;
    QString name() const override;
    QString value() const override;
    void setValue(const QString& value) override;
    QString href() const override;
    QString innerText() const override;
    void click() override;

    // The lower-case tag name, e.g. "input".
    const QString& localName() const { return m_localName; }
    bool is(QLatin1String localName) const { return m_localName == localName; }
    bool hasAttribute(QLatin1String name) const;
    QString attribute(QLatin1String name) const;  // "" when absent
    size_t attributeCount() const { return m_attributes.size(); }
    QString controlType() const override;

    HtmlDocument& document() const { return m_document; }
    HtmlElement* parent() const { return m_parent; }
    const std::vector<DomChild>& children() const { return m_children; }
    void appendChild(HtmlElement* child);
    void appendText(QString text);
    // The concatenated text of every descendant text run.
    QString textContent() const;

    // The form this control belongs to; computed once the tree is built.
    HtmlElement* formOwner() const { return m_formOwner; }
    const Element* form() const override { return m_formOwner; }
    QString formAction() const override;
    void setFormOwner(HtmlElement* form) { m_formOwner = form; }

    // An <a> or <area> with an href: a member of links, followed by Click.
    bool isLink() const;
    bool isSubmitButton() const override;
    // An input or textarea whose value was written through setValue.
    bool hasEnteredValue() const { return m_value.has_value(); }
    // Checkboxes and radios: the checked attribute (no script changes it).
    bool isChecked() const { return hasAttribute(QLatin1String("checked")); }
    // Options: selected by the user through setValue on their select, or by
    // the selected attribute.
    bool isSelected() const;
    // The options of a select, in tree order.
    std::vector<HtmlElement*> options() const;
    // The options of a select that count as selected, as browsers pick them.
    std::vector<HtmlElement*> selectedOptions() const;

private:
    [[noreturn]] void lacks(const char* member) const;

    HtmlDocument& m_document;
    QString m_localName;
    Attributes m_attributes;
    HtmlElement* m_parent = nullptr;
    std::vector<DomChild> m_children;
    HtmlElement* m_formOwner = nullptr;
    std::optional<QString> m_value;     // a field's value once written
    std::optional<bool> m_selected;     // an option's selectedness once its select was written
    // The page text, made on first use. The tree never changes after
    // parsing and the values a page's fields take are not part of it
    // (inputs and textareas are not rendered, an option shows its content).
    mutable std::optional<QString> m_innerText;
};

}  // namespace browser
