/*
 * Implements the element side of the browser contract over a parsed tree: form control values,
 * link addresses, text, clicks that become page loads, and the selection rules of select lists.
 * Values written to inputs, textareas and selects are kept beside the attributes, in m_value and
 * m_selected. click builds a PageRequest and hands it to the owning document, which passes it to
 * the browser.
 */
#include "browser/HtmlElement.h"

#include "browser/ControlAncestry.h"
#include "browser/contract/Error.h"
#include "browser/FormSubmission.h"
#include "browser/HtmlDocument.h"
#include "browser/InnerText.h"
#include "browser/PageAddress.h"

#include <algorithm>
#include <vector>

namespace browser {

namespace {

// The text of an option as its label and default value: whitespace collapsed.
QString optionText(const HtmlElement& option)
{
    return option.textContent().simplified();
}

QString optionValue(const HtmlElement& option)
{
    // An option without a value attribute submits its collapsed text, so "<option> Two  words
    // </option>" gives "Two words"; an empty value attribute still wins over the text.
    return option.hasAttribute(QLatin1String("value")) ? option.attribute(QLatin1String("value"))
                                                        : optionText(option);
}

}  // namespace

HtmlElement::HtmlElement(HtmlDocument& document, QString localName, Attributes attributes)
    : m_document(document)
    , m_localName(std::move(localName))
    , m_attributes(std::move(attributes))
{
}

QString HtmlElement::tagName() const
{
    return m_localName.toUpper();
}

QString HtmlElement::name() const
{
    return attribute(QLatin1String("name"));
}

QString HtmlElement::value() const
{
    if (is(QLatin1String("input"))) {
        if (m_value)
            return *m_value;
        // A checkbox or radio without a value attribute reports "on"; an explicit empty value
        // stays empty.
        const QString type = controlType();
        if (!hasAttribute(QLatin1String("value"))
            && (type == QLatin1String("checkbox") || type == QLatin1String("radio")))
            return QStringLiteral("on");
        return attribute(QLatin1String("value"));
    }
    // A textarea's default is its raw text content, whitespace kept, until setValue replaces it.
    if (is(QLatin1String("textarea")))
        return m_value ? *m_value : textContent();
    // The value is that of the single option selectedOptions picks, or of the first one it returns
    // for a list box; it is empty when none counts.
    if (is(QLatin1String("select"))) {
        const std::vector<HtmlElement*> selected = selectedOptions();
        return selected.empty() ? QString() : optionValue(*selected.front());
    }
    if (is(QLatin1String("option")))
        return optionValue(*this);
    if (is(QLatin1String("button")))
        return attribute(QLatin1String("value"));
    lacks("Value");
}

void HtmlElement::setValue(const QString& value)
{
    if (is(QLatin1String("input")) || is(QLatin1String("textarea"))) {
        m_value = value;
        return;
    }
    if (is(QLatin1String("select"))) {
        // Selects the first option with that value; no option matching
        // leaves the select with nothing selected, as browsers do.
        bool found = false;
        // Every option gets an explicit selectedness, overriding selected attributes. For example,
        // with options a, b, a and value "a", only the first a is marked and the other two are
        // unmarked.
        for (HtmlElement* option : options()) {
            const bool match = !found && optionValue(*option) == value;
            option->m_selected = match;
            found = found || match;
        }
        return;
    }
    // Options and buttons store a written value as their value attribute, added if absent, so it
    // then replaces an option's text as its value.
    if (is(QLatin1String("option")) || is(QLatin1String("button"))) {
        auto it = std::find_if(m_attributes.begin(), m_attributes.end(),
                               [](const auto& attribute) { return attribute.first == QLatin1String("value"); });
        if (it == m_attributes.end())
            m_attributes.emplace_back(QStringLiteral("value"), value);
        else
            it->second = value;
        return;
    }
    lacks("Value");
}

QString HtmlElement::href() const
{
    if (is(QLatin1String("a")) || is(QLatin1String("area")) || is(QLatin1String("link"))) {
        if (!hasAttribute(QLatin1String("href")))
            return {};
        return linkAddress(m_document.baseUrl(), attribute(QLatin1String("href")));
    }
    // A base element resolves its href against the page address itself, not against the base
    // address it defines.
    if (is(QLatin1String("base")))
        return m_document.url().resolved(QUrl(attribute(QLatin1String("href")).trimmed())).toString(QUrl::FullyEncoded);
    lacks("href");
}

QString HtmlElement::innerText() const
{
    if (!m_innerText)
        m_innerText = browser::innerText(*this);
    return *m_innerText;
}

void HtmlElement::click()
{
    if (isLink()) {
        // A target that is not valid or not a web scheme does nothing; the referrer is always the
        // page address.
        const QUrl target = m_document.resolve(attribute(QLatin1String("href")));
        if (target.isValid() && isWebScheme(target))
            m_document.requestLoad(PageRequest{.url = target, .referrer = m_document.url()});
        return;
    }
    // Only an enabled submit button with a form owner submits; otherwise, or when formSubmission
    // builds no request, the click does nothing.
    if (isSubmitButton() && m_formOwner && !ControlAncestry().isDisabled(*this)) {
        if (std::optional<PageRequest> request = formSubmission(*m_formOwner, this);
            request && isWebScheme(request->url))
            m_document.requestLoad(*request);
    }
}

bool HtmlElement::hasAttribute(QLatin1String name) const
{
    return std::any_of(m_attributes.begin(), m_attributes.end(),
                       [name](const auto& attribute) { return attribute.first == name; });
}

QString HtmlElement::attribute(QLatin1String name) const
{
    for (const auto& [attributeName, value] : m_attributes) {
        if (attributeName == name)
            return value;
    }
    return {};
}

QString HtmlElement::formAction() const
{
    if (!is(QLatin1String("form")))
        return {};
    const QString action = attribute(QLatin1String("action")).trimmed();
    // An empty or missing action submits to the page's own address, while a relative one resolves
    // against the base address.
    return (action.isEmpty() ? m_document.url() : m_document.resolve(action)).toString();
}

QString HtmlElement::controlType() const
{
    const QString type = attribute(QLatin1String("type")).trimmed().toLower();
    // A button's type defaults to submit for any type but reset and button. Other elements keep
    // their type as written, or "text" when it is empty.
    if (is(QLatin1String("button"))) {
        if (type == QLatin1String("reset") || type == QLatin1String("button"))
            return type;
        return QStringLiteral("submit");
    }
    return type.isEmpty() ? QStringLiteral("text") : type;
}

void HtmlElement::appendChild(HtmlElement* child)
{
    child->m_parent = this;
    m_children.push_back(DomChild{child, {}});
}

void HtmlElement::appendText(QString text)
{
    // Adjacent text runs merge into one child, so appendText never leaves two text runs side by
    // side.
    if (!m_children.empty() && !m_children.back().element)
        m_children.back().text += text;
    else
        m_children.push_back(DomChild{nullptr, std::move(text)});
}

QString HtmlElement::textContent() const
{
    QString text;
    // Depth first, children in order: push them in reverse.
    std::vector<const DomChild*> stack;
    // An explicit stack replaces recursion so deep trees cannot exhaust the call stack. For
    // children [t1, e(t2), t3] the pops give t1, then e, which pushes t2, then t2 and t3, so the
    // text comes out in tree order.
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it)
        stack.push_back(&*it);
    while (!stack.empty()) {
        const DomChild* child = stack.back();
        stack.pop_back();
        if (!child->element) {
            text += child->text;
            continue;
        }
        const auto& grandchildren = child->element->m_children;
        for (auto it = grandchildren.rbegin(); it != grandchildren.rend(); ++it)
            stack.push_back(&*it);
    }
    return text;
}

bool HtmlElement::isSubmitButton() const
{
    if (is(QLatin1String("button")))
        return controlType() == QLatin1String("submit");
    if (is(QLatin1String("input"))) {
        const QString type = controlType();
        return type == QLatin1String("submit") || type == QLatin1String("image");
    }
    return false;
}

bool HtmlElement::isSelected() const
{
    // A selectedness written through setValue overrides the selected attribute.
    return m_selected.value_or(hasAttribute(QLatin1String("selected")));
}

std::vector<HtmlElement*> HtmlElement::options() const
{
    std::vector<HtmlElement*> found;
    for (const DomChild& child : m_children) {
        if (!child.element)
            continue;
        if (child.element->is(QLatin1String("option")))
            found.push_back(child.element);
        else if (child.element->is(QLatin1String("optgroup"))) {
            for (const DomChild& grandchild : child.element->m_children) {
                if (grandchild.element && grandchild.element->is(QLatin1String("option")))
                    found.push_back(grandchild.element);
            }
        }
    }
    return found;
}

std::vector<HtmlElement*> HtmlElement::selectedOptions() const
{
    const std::vector<HtmlElement*> all = options();
    std::vector<HtmlElement*> selected;
    for (HtmlElement* option : all) {
        if (option->isSelected())
            selected.push_back(option);
    }
    // A multiple select, or one with size above 1, is a list box and returns every marked option,
    // possibly none.
    const bool listBox = hasAttribute(QLatin1String("multiple")) || attribute(QLatin1String("size")).toInt() > 1;
    if (listBox)
        return selected;
    if (!selected.empty())
        return {selected.back()};  // a single select keeps the last one marked
    // A drop-down with nothing marked shows, and submits, its first enabled
    // option; unless the page script cleared it, which ours cannot do, or
    // setValue found no match.
    const bool clearedByValue = std::any_of(all.begin(), all.end(), [](HtmlElement* o) { return o->m_selected.has_value(); });
    if (clearedByValue)
        return {};
    // Otherwise the first option without a disabled attribute is used; if all options are
    // disabled, nothing is selected.
    for (HtmlElement* option : all) {
        if (!option->hasAttribute(QLatin1String("disabled")))
            return {option};
    }
    return {};
}

bool HtmlElement::isLink() const
{
    return (is(QLatin1String("a")) || is(QLatin1String("area"))) && hasAttribute(QLatin1String("href"));
}

void HtmlElement::lacks(const char* member) const
{
    throw Error("The " + tagName().toStdString() + " element does not support the member " + member + ".");
}

}  // namespace browser
