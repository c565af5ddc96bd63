/*
 * Builds the element tree from parser events on a stack of open elements, under the innermost of
 * which each new element is created. startElement and text ask the ParseBudget first and build
 * nothing when it answers a stop. startElement also supplies the html and head a page left out and
 * gives each form control its owner from the open forms. finish, called last, adds any missing
 * html, head and body, resolves form attributes by id and finishes the document.
 */
#include "browser/TreeBuilder.h"

#include "browser/HtmlDocument.h"
#include "browser/HtmlWhitespace.h"

#include <QHash>

#include <algorithm>

namespace browser {

namespace {

bool isFormAssociated(const HtmlElement& element)
{
    static const char* const names[] = {"button", "fieldset", "input", "object", "output", "select", "textarea", "img"};
    return std::any_of(std::begin(names), std::end(names),
                       [&element](const char* name) { return element.is(QLatin1String(name)); });
}

bool hasChildElement(const HtmlElement& element, QLatin1String localName)
{
    return std::any_of(element.children().begin(), element.children().end(),
                       [localName](const DomChild& child) { return child.element && child.element->is(localName); });
}

}  // namespace

TreeBuilder::TreeBuilder(HtmlDocument& document, const ParseLimits& limits)
    : m_document(document)
    , m_budget(limits)
{
}

HtmlElement& TreeBuilder::create(const QString& localName, Attributes attributes)
{
    HtmlElement& element = m_document.createElement(localName, std::move(attributes));
    m_budget.countElement();
    // create only attaches the element to the innermost open one; callers push it on m_open
    // themselves when it should take children.
    if (!m_open.empty())
        m_open.back()->appendChild(&element);
    return element;
}

ParseStop TreeBuilder::startElement(const QString& localName, Attributes attributes)
{
    if (const ParseStop stop = m_budget.admitElement(depth(), attributes.size()); stop != ParseStop::None)
        return stop;

    // The parser opens html first; anything after </html> stays inside it.
    if (m_open.empty() && (m_html || localName != QLatin1String("html"))) {
        if (!m_html)
            m_html = &create(QStringLiteral("html"), {});
        m_open.push_back(m_html);
    }
    // Every page has a head before its body, as in browsers.
    const bool childOfHtml = !m_open.empty() && m_open.back() == m_html;
    // An empty head is created before this element when html gets a first child that is not a
    // head.
    if (childOfHtml && !m_head && localName != QLatin1String("head"))
        m_head = &create(QStringLiteral("head"), {});

    HtmlElement& element = create(localName, std::move(attributes));
    if (!m_html)
        m_html = &element;
    else if (childOfHtml && !m_head && element.is(QLatin1String("head")))
        m_head = &element;
    else if (childOfHtml && !m_body && element.is(QLatin1String("body")))
        m_body = &element;
    if (element.is(QLatin1String("form"))) {
        m_openForms.push_back(&element);
        m_formOfTheSource = &element;
    }
    if (isFormAssociated(element))
        assignFormOwner(element);
    m_open.push_back(&element);
    return ParseStop::None;
}

void TreeBuilder::endElement()
{
    if (m_open.empty())
        return;
    // Only a form at the top of m_openForms is popped. m_formOfTheSource stays until formEndTag,
    // so a control after the parser closed the form but before </form> still joins it.
    if (!m_openForms.empty() && m_openForms.back() == m_open.back())
        m_openForms.pop_back();
    m_open.pop_back();
}

ParseStop TreeBuilder::text(QString text)
{
    if (const ParseStop stop = m_budget.admitText(); stop != ParseStop::None)
        return stop;
    if (m_open.empty())
        return ParseStop::None;
    HtmlElement& parent = *m_open.back();
    // For elements that dropsLeadingNewline names, one newline at the very start of their content
    // is removed, with \r\n counting as one; text reduced to nothing is not appended.
    if (parent.children().empty() && dropsLeadingNewline(parent.localName())) {
        if (text.startsWith(QLatin1String("\r\n")))
            text.remove(0, 2);
        else if (text.startsWith(QLatin1Char('\n')))
            text.remove(0, 1);
    }
    if (!text.isEmpty())
        parent.appendText(std::move(text));
    return ParseStop::None;
}

void TreeBuilder::formEndTag()
{
    m_formOfTheSource = nullptr;
}

void TreeBuilder::assignFormOwner(HtmlElement& control)
{
    // A control with a form attribute waits for finish, even when the attribute is empty; any
    // other control joins the innermost open form, else the form of the source, else none.
    if (control.hasAttribute(QLatin1String("form"))) {
        m_controlsNamingAForm.push_back(&control);
        return;
    }
    control.setFormOwner(m_openForms.empty() ? m_formOfTheSource : m_openForms.back());
}

void TreeBuilder::assignFormsNamedById()
{
    if (m_controlsNamingAForm.empty())
        return;
    QHash<QString, HtmlElement*> firstWithId;
    for (HtmlElement* element : m_document.elements()) {
        const QString id = element->attribute(QLatin1String("id"));
        // Empty ids are never indexed, so an empty form attribute finds nothing; among duplicate
        // ids, the first in elements() wins.
        if (!id.isEmpty() && !firstWithId.contains(id))
            firstWithId.insert(id, element);
    }
    for (HtmlElement* control : m_controlsNamingAForm) {
        HtmlElement* named = firstWithId.value(control->attribute(QLatin1String("form")));
        control->setFormOwner(named && named->is(QLatin1String("form")) ? named : nullptr);
    }
}

void TreeBuilder::finish()
{
    m_open.clear();
    if (!m_html)
        m_html = &create(QStringLiteral("html"), {});
    m_open.push_back(m_html);
    if (!m_head)
        m_head = &create(QStringLiteral("head"), {});
    // html is pushed so that the head and body created here go inside it; a frameset child stands
    // in for a body.
    if (!m_body && !hasChildElement(*m_html, QLatin1String("frameset")))
        m_body = &create(QStringLiteral("body"), {});
    m_open.clear();
    assignFormsNamedById();
    m_document.finishTree();
}

}  // namespace browser
