#pragma once

#include "browser/MetaRefresh.h"
#include "browser/contract/PageSigns.h"
#include "browser/ParseLimits.h"
#include "browser/TextLayout.h"

#include <QHash>
#include <QUrl>

#include <optional>
#include <vector>

namespace browser {

// What a page read without a tree gives.
struct ReadPage {
    PageSigns signs;
    std::optional<MetaRefresh> metaRefresh;  // its url as written
    QUrl baseUrl;                            // what the page's references resolve against
};

// Reads a page's signs from the parser's events in one pass, keeping no
// element: the body's text is laid out as it streams by, and only link
// addresses, the base address, a password input and a meta refresh are
// kept. It places elements exactly as the tree builder does (html, head
// and body where every page has them, a line break dropped at the start of
// pre) and counts them against the same limits, so its signs are the ones
// the page's document would show.
//
// Names and values arrive as the parser gives them: UTF-8, attribute
// names and element names in lower case, attributes as a null-terminated
// list of name and value (a value may be null).
class PageReader {
public:
    PageReader(QUrl url, const ParseLimits& limits);

    ParseStop startElement(const char* name, const char* const* attributes);
    void endElement();
    ParseStop text(const char* utf8, int length);
    ReadPage finish();

private:
    // What the reader needs to know of an element name, worked out once per name.
    struct Kind {
        TextRole role;
        bool html = false, head = false, body = false, frameset = false;
        bool link = false;  // a or area: a link when it has an href
        bool base = false, input = false, meta = false;
        bool dropsLeadingNewline = false;
    };
    struct Open {
        bool isHtml = false;       // the page's html element
        bool named = false;        // any element named html: a body in it is the page's body
        bool inBody = false;       // the body or inside it: its text is laid out
        bool dropsLeadingNewline = false;
        bool hasChildren = false;
    };

    const Kind& kindOf(const char* name);
    int depth() const { return static_cast<int>(m_open.size()); }
    void readAttributes(const Kind& kind, const char* const* attributes, bool& hidden);

    QUrl m_url;
    ParseBudget m_budget;
    QHash<const char*, Kind> m_kinds;  // the parser's names are interned: one pointer per name
    std::vector<Open> m_open;          // innermost last
    TextLayout m_layout;
    bool m_htmlSeen = false, m_headSeen = false, m_framesetInHtml = false;
    bool m_bodyFound = false;  // the page's body: the first body element in an html element
    std::optional<QString> m_baseHref;
    QStringList m_hrefs;  // as written
    ReadPage m_page;
};

}  // namespace browser
