#pragma once

#include "browser/HtmlElement.h"
#include "browser/ParseLimits.h"

#include <QString>

#include <vector>

namespace browser {

class HtmlDocument;

// Builds a document's element tree from the parser's events, in document
// order, and counts what it builds against the limits: an element or text
// run over a limit is not built, and the caller is told to stop the parser.
// Every form control gets its form owner as it is created (the form attribute's
// target once the page is complete), so the association costs one step per
// control.
class TreeBuilder {
public:
    TreeBuilder(HtmlDocument& document, const ParseLimits& limits);

    // An element the parser opened inside the current one; ParseStop::None
    // when it was built, else the limit it would have exceeded.
    ParseStop startElement(const QString& localName, Attributes attributes);
    void endElement();
    ParseStop text(QString text);
    // The page's own </form> end tag: controls after it no longer join the
    // form it ends, even where the parser closed that form earlier (a form
    // opened in one table cell and ended in another).
    void formEndTag();
    // Completes the document: html, head and body exist even for an empty
    // page, and controls naming a form by its id are attached to it.
    void finish();

    int depth() const { return static_cast<int>(m_open.size()); }

private:
    HtmlElement& create(const QString& localName, Attributes attributes);
    void assignFormOwner(HtmlElement& control);
    void assignFormsNamedById();

    HtmlDocument& m_document;
    ParseBudget m_budget;
    std::vector<HtmlElement*> m_open;   // the elements open, innermost last
    std::vector<HtmlElement*> m_openForms;
    HtmlElement* m_formOfTheSource = nullptr;  // opened by a <form> tag and not yet ended by </form>
    std::vector<HtmlElement*> m_controlsNamingAForm;
    HtmlElement* m_html = nullptr;
    HtmlElement* m_head = nullptr;
    HtmlElement* m_body = nullptr;
};

}  // namespace browser
