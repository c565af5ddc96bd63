/*
 * Reads a page as a stream of parser callbacks and gathers its signs, meta refresh and base
 * address without building a tree. startElement, text and endElement keep a stack of open elements
 * that places them as the tree builder would: an implied html and head, the first body under an
 * html, and the newline some elements drop at their start. Only elements inside the body feed
 * m_layout, which builds the body text, and m_budget is consulted before any element or text is
 * admitted. finish comes last: the links are resolved against the base address, which is known
 * only after every element is seen, and the page is moved out.
 */
#include "browser/PageReader.h"

#include "browser/HtmlWhitespace.h"
#include "browser/PageAddress.h"

#include <cstring>

namespace browser {

namespace {

bool named(const char* name, const char* wanted)
{
    return std::strcmp(name, wanted) == 0;
}

QString fromUtf8(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

}  // namespace

PageReader::PageReader(QUrl url, const ParseLimits& limits)
    : m_url(std::move(url))
    , m_budget(limits)
{
}

const PageReader::Kind& PageReader::kindOf(const char* name)
{
    // The flags of each tag name are worked out once and cached in m_kinds.
    auto known = m_kinds.constFind(name);
    if (known != m_kinds.cend())
        return *known;
    const QString localName = QString::fromUtf8(name);
    Kind kind;
    kind.role = textRoleOf(localName);
    kind.html = named(name, "html");
    kind.head = named(name, "head");
    kind.body = named(name, "body");
    kind.frameset = named(name, "frameset");
    kind.link = named(name, "a") || named(name, "area");
    kind.base = named(name, "base");
    kind.input = named(name, "input");
    kind.meta = named(name, "meta");
    kind.dropsLeadingNewline = dropsLeadingNewline(localName);
    return *m_kinds.insert(name, kind);
}

// Keeps what the signs need from an element's attributes; the first of a
// name counts, as the document's attribute lookup does.
void PageReader::readAttributes(const Kind& kind, const char* const* attributes, bool& hidden)
{
    const char* href = nullptr;
    const char* type = nullptr;
    const char* httpEquiv = nullptr;
    const char* content = nullptr;
    const char* style = nullptr;
    bool hasHidden = false, hasHref = false;
    // attributes holds name/value pairs ending at a null name; a null value reads as "".
    for (const char* const* at = attributes; at && at[0]; at += 2) {
        const char* name = at[0];
        const char* value = at[1] ? at[1] : "";
        // Each name is taken only at its first occurrence; for hidden only its presence matters.
        if (!hasHidden && named(name, "hidden"))
            hasHidden = true;
        else if (!style && named(name, "style"))
            style = value;
        else if (!hasHref && named(name, "href"))
            hasHref = true, href = value;
        else if (!type && named(name, "type"))
            type = value;
        else if (!httpEquiv && named(name, "http-equiv"))
            httpEquiv = value;
        else if (!content && named(name, "content"))
            content = value;
    }
    hidden = hiddenByAttributes(hasHidden, style ? QString::fromUtf8(style) : QString());
    if (kind.link && hasHref)
        m_hrefs.append(fromUtf8(href));
    // Only the first base with an href counts, even when its value is empty.
    if (kind.base && hasHref && !m_baseHref)
        m_baseHref = fromUtf8(href);
    // " Password " counts too, as the type is trimmed and lower-cased.
    if (kind.input && type && fromUtf8(type).trimmed().toLower() == QLatin1String("password"))
        m_page.signs.hasPasswordInput = true;
    // Stays open until a refresh parses, so a malformed first one does not hide a later one.
    if (kind.meta && !m_page.metaRefresh && httpEquiv
        && fromUtf8(httpEquiv).trimmed().compare(QLatin1String("refresh"), Qt::CaseInsensitive) == 0)
        m_page.metaRefresh = parseMetaRefresh(fromUtf8(content));
}

ParseStop PageReader::startElement(const char* name, const char* const* attributes)
{
    // The attribute count is part of what the budget admits.
    size_t count = 0;
    for (const char* const* at = attributes; at && at[0]; at += 2)
        ++count;
    if (const ParseStop stop = m_budget.admitElement(depth(), count); stop != ParseStop::None)
        return stop;
    const Kind& kind = kindOf(name);

    // Placed as the tree builder places it: the parser opens html first, and
    // anything after </html> stays inside it; every page has a head before
    // its body.
    if (m_open.empty() && (m_htmlSeen || !kind.html)) {
        if (!m_htmlSeen)
            m_budget.countElement();
        m_htmlSeen = true;
        m_open.push_back(Open{.isHtml = true, .named = true});
    }
    const bool childOfHtml = !m_open.empty() && m_open.back().isHtml;
    // A head is implied before the first child of html that is not a head.
    if (childOfHtml && !m_headSeen && !kind.head) {
        m_budget.countElement();
        m_headSeen = true;
        m_open.back().hasChildren = true;
    }
    m_budget.countElement();

    const bool inHtmlElement = !m_open.empty() && m_open.back().named;
    Open element{.named = kind.html,
                 .inBody = !m_open.empty() && m_open.back().inBody,
                 .dropsLeadingNewline = kind.dropsLeadingNewline};
    if (!m_open.empty())
        m_open.back().hasChildren = true;
    // A page that starts with <html> makes this element the html itself.
    if (!m_htmlSeen) {
        m_htmlSeen = true;
        element.isHtml = true;
    } else if (childOfHtml && !m_headSeen && kind.head) {
        m_headSeen = true;
    }
    if (childOfHtml && kind.frameset)
        m_framesetInHtml = true;
    // The document's body is found as its tree would find it: the first
    // body whose parent is an html element (a second html, opened for text
    // after the first one closed, holds one too).
    if (kind.body && inHtmlElement && !m_bodyFound) {
        m_bodyFound = true;
        element.inBody = true;
    }

    bool hidden = false;
    readAttributes(kind, attributes, hidden);
    // Only elements inside the body shape the body text; hidden comes from readAttributes.
    if (element.inBody)
        m_layout.open(kind.role, hidden);
    m_open.push_back(element);
    return ParseStop::None;
}

void PageReader::endElement()
{
    // An end with nothing open is ignored.
    if (m_open.empty())
        return;
    if (m_open.back().inBody)
        m_layout.close();
    m_open.pop_back();
}

ParseStop PageReader::text(const char* utf8, int length)
{
    if (const ParseStop stop = m_budget.admitText(); stop != ParseStop::None)
        return stop;
    if (m_open.empty())
        return ParseStop::None;
    Open& parent = m_open.back();
    QByteArrayView bytes(utf8, length);
    // Only a newline that is the element's first content is dropped: "<pre>\nx" gives "x".
    if (!parent.hasChildren && parent.dropsLeadingNewline) {
        if (bytes.startsWith("\r\n"))
            bytes = bytes.sliced(2);
        else if (bytes.startsWith('\n'))
            bytes = bytes.sliced(1);
    }
    // Text that was only the dropped newline leaves hasChildren unset.
    if (bytes.isEmpty())
        return ParseStop::None;
    parent.hasChildren = true;
    // m_layout decides whether text shows, for example under a hidden element.
    if (parent.inBody && m_layout.showsText())
        m_layout.text(QString::fromUtf8(bytes));
    return ParseStop::None;
}

ReadPage PageReader::finish()
{
    m_open.clear();
    // A page without a body gets an empty one, unless it is a frameset.
    if (m_bodyFound || !m_framesetInHtml)
        m_page.signs.bodyText = m_layout.take();
    // The base is resolved only here, against the page address, so a base after the links still
    // applies to them.
    m_page.baseUrl = m_baseHref ? baseAddress(m_url, *m_baseHref) : m_url;
    m_page.signs.links.reserve(m_hrefs.size());
    for (const QString& href : std::as_const(m_hrefs))
        m_page.signs.links.append(linkAddress(m_page.baseUrl, href));
    m_hrefs.clear();
    // m_page is moved out, so finish must be the reader's last call.
    return std::move(m_page);
}

}  // namespace browser
