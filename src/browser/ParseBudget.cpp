#include "browser/ParseBudget.h"

#include <QByteArray>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace browser {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isVoid(const QByteArray& name)
{
    static const QSet<QByteArray> names{"area", "base", "br", "col", "embed", "hr", "img", "input", "link",
                                        "meta", "param", "source", "track", "wbr", "keygen", "basefont",
                                        "bgsound", "frame", "image", "html", "head", "body"};
    return names.contains(name);
}

bool holdsRawText(const QByteArray& name)
{
    static const QSet<QByteArray> names{"script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes"};
    return names.contains(name);
}

// Elements the parser keeps in its list of active formatting elements: one
// that another element's end tag closes is opened again by the parser later
// on, so the estimate keeps counting it until its own end tag.
bool isFormatting(const QByteArray& name)
{
    static const QSet<QByteArray> names{"a", "b", "big", "code", "em", "font", "i", "nobr",
                                        "s", "small", "strike", "strong", "tt", "u"};
    return names.contains(name);
}

bool isTablePart(const QByteArray& name)
{
    static const QSet<QByteArray> names{"table", "caption", "colgroup", "tbody", "thead", "tfoot", "tr", "td", "th"};
    return names.contains(name);
}

// Elements that bound the scope an end tag looks in: the end tag closes
// nothing beyond one of them. For the parts of a table that is the table
// scope; for every other end tag the union of the parser's other scopes.
bool boundsScopeOf(const QByteArray& endTag, const QByteArray& name)
{
    static const QSet<QByteArray> tableScope{"html", "table", "template"};
    static const QSet<QByteArray> otherScopes{"applet", "caption", "html", "table", "td", "th", "tr", "tbody",
                                              "thead", "tfoot", "marquee", "object", "template", "button", "ol",
                                              "ul", "select", "svg", "math", "foreignobject", "desc", "title",
                                              "mi", "mo", "mn", "ms", "mtext", "annotation-xml"};
    return (isTablePart(endTag) ? tableScope : otherScopes).contains(name);
}

bool isHeading(const QByteArray& name)
{
    return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
}

// Elements that are neither special nor formatting to the parser: closing
// through them never reopens anything.
bool isPlainPhrasing(const QByteArray& name)
{
    static const QSet<QByteArray> names{"span", "label", "abbr", "cite", "q", "sub", "sup", "var", "kbd", "samp",
                                        "dfn", "mark", "time", "bdi", "bdo", "data", "ins", "del"};
    return names.contains(name);
}

// What a new start tag does to one open element, looking outward from the
// innermost: closes it (with everything inside), looks past it, or stops.
enum class Implied { Closes, LooksPast, Stops };

Implied impliedBy(const QByteArray& start, const QByteArray& open, bool innermost)
{
    static const QSet<QByteArray> foreignOrTemplate{"svg", "math", "template", "html"};
    if (foreignOrTemplate.contains(open))
        return Implied::Stops;
    if (start == "td" || start == "th") {
        if (open == "td" || open == "th")
            return Implied::Closes;
        return isTablePart(open) ? Implied::Stops : Implied::LooksPast;
    }
    if (start == "tr") {
        if (open == "tr")
            return Implied::Closes;
        return open == "td" || open == "th" || !isTablePart(open) ? Implied::LooksPast : Implied::Stops;
    }
    if (start == "tbody" || start == "thead" || start == "tfoot") {
        if (open == "tbody" || open == "thead" || open == "tfoot")
            return Implied::Closes;
        return open == "table" ? Implied::Stops : Implied::LooksPast;
    }
    const bool sameKind = open == start || ((start == "dd" || start == "dt") && (open == "dd" || open == "dt"))
        || (start == "optgroup" && open == "option") || (isHeading(start) && isHeading(open));
    if (start == "li" || start == "dd" || start == "dt" || start == "p") {
        if (sameKind)
            return Implied::Closes;
        const bool listItem = start != "p";
        return isFormatting(open) || isPlainPhrasing(open) || (listItem && (open == "div" || open == "p" || open == "address"))
            ? Implied::LooksPast
            : Implied::Stops;
    }
    // Every other tag that ends an earlier one (a, nobr, button, h1-h6,
    // option) is taken to do so only when that one is the innermost open
    // element. A <form> never closes one: it is ignored, or nests in a template.
    static const QSet<QByteArray> innermostOnly{"a", "nobr", "button", "option", "optgroup",
                                                "h1", "h2", "h3", "h4", "h5", "h6"};
    return innermost && sameKind && innermostOnly.contains(start) ? Implied::Closes : Implied::Stops;
}

class DepthEstimate {
public:
    // A start tag closes open elements only where the parser surely does: a
    // new cell the open cell, a new <li> the open <li> past inline elements,
    // a new <a> or <form> only the innermost one, ...
    void open(const QByteArray& name)
    {
        for (auto it = m_open.rbegin(); it != m_open.rend() && it - m_open.rbegin() < MaxLookBack; ++it) {
            const Implied implied = impliedBy(name, *it, it == m_open.rbegin());
            if (implied == Implied::Closes) {
                closeThrough(it);
                break;
            }
            if (implied == Implied::Stops)
                break;
        }
        push(name);
    }

    // An end tag closes its element and everything opened inside it, unless
    // a scope boundary sits in between. Formatting elements closed that way
    // stay counted.
    void close(const QByteArray& name)
    {
        for (auto it = m_open.rbegin(); it != m_open.rend() && it - m_open.rbegin() < MaxLookBack; ++it) {
            if (*it == name) {
                closeThrough(it);
                return;
            }
            if (boundsScopeOf(name, *it))
                break;
        }
        // The end tag of a formatting element that is no longer open ends
        // its reopening.
        if (m_openCount.value(name) == 0 && m_lingering.value(name) > 0) {
            --m_lingering[name];
            --m_lingeringTotal;
        }
    }

    qsizetype depth() const { return static_cast<qsizetype>(m_open.size()) + m_lingeringTotal; }

    // Only inside SVG and MathML does "<x/>" close itself and "<style>" hold
    // tags instead of raw text.
    bool insideForeignContent() const { return m_foreignRoots > 0; }

private:
    using OpenElement = std::vector<QByteArray>::reverse_iterator;

    // Looking further out than this for what a tag closes costs time on
    // deep pages; not deciding within it counts as closing nothing.
    static constexpr qsizetype MaxLookBack = 64;

    void push(const QByteArray& name)
    {
        m_open.push_back(name);
        ++m_openCount[name];
        if (isForeignRoot(name))
            ++m_foreignRoots;
    }

    // Closes the element and everything inside it.
    void closeThrough(OpenElement element)
    {
        for (auto closed = m_open.rbegin(); closed != std::next(element); ++closed) {
            if (closed != element && isFormatting(*closed)) {
                ++m_lingering[*closed];
                ++m_lingeringTotal;
            }
            if (isForeignRoot(*closed))
                --m_foreignRoots;
            --m_openCount[*closed];
        }
        m_open.erase(std::next(element).base(), m_open.end());
    }

    static bool isForeignRoot(const QByteArray& name) { return name == "svg" || name == "math"; }

    std::vector<QByteArray> m_open;
    QHash<QByteArray, int> m_openCount;  // open elements by name
    QHash<QByteArray, int> m_lingering;  // formatting elements closed by another end tag, by name
    qsizetype m_lingeringTotal = 0;
    int m_foreignRoots = 0;              // open svg and math elements
};

// One tag as the tokenizer reads it: its name, where it ends (the first '>'
// outside a quoted attribute value) and how many attributes it starts.
struct Tag {
    QByteArray name;
    qsizetype end = -1;  // index of the closing '>'; -1 when the page ends inside the tag
    int attributes = 0;
    bool selfClosing = false;
};

Tag readTag(QByteArrayView html, qsizetype nameStart)
{
    Tag tag;
    const qsizetype size = html.size();
    qsizetype pos = nameStart;
    while (pos < size && !isSpace(html[pos]) && html[pos] != '>' && html[pos] != '/')
        ++pos;
    tag.name = html.sliced(nameStart, pos - nameStart).toByteArray().toLower();
    enum class State { BetweenAttributes, Name, AfterName, BeforeValue, UnquotedValue } state = State::BetweenAttributes;
    while (pos < size) {
        const char c = html[pos];
        if (c == '>') {
            tag.end = pos;
            tag.selfClosing = html[pos - 1] == '/';
            return tag;
        }
        switch (state) {
        case State::BetweenAttributes:
            if (!isSpace(c) && c != '/') {
                ++tag.attributes;
                state = State::Name;
            }
            break;
        case State::Name:
            if (c == '=')
                state = State::BeforeValue;
            else if (isSpace(c) || c == '/')
                state = c == '/' ? State::BetweenAttributes : State::AfterName;
            break;
        case State::AfterName:
            if (c == '=') {
                state = State::BeforeValue;
            } else if (!isSpace(c) && c != '/') {
                ++tag.attributes;
                state = State::Name;
            } else if (c == '/') {
                state = State::BetweenAttributes;
            }
            break;
        case State::BeforeValue:
            if (c == '"' || c == '\'') {
                const qsizetype close = html.indexOf(c, pos + 1);
                if (close < 0)
                    return tag;
                pos = close;
                state = State::BetweenAttributes;
            } else if (!isSpace(c)) {
                state = State::UnquotedValue;
            }
            break;
        case State::UnquotedValue:
            if (isSpace(c))
                state = State::BetweenAttributes;
            break;
        }
        ++pos;
    }
    return tag;
}

// Where the comment that starts at pos ends (just past it), or -1 when it
// runs to the end of the page. "<!-->" and "<!--->" are whole comments.
qsizetype commentEnd(QByteArrayView html, qsizetype pos)
{
    const QByteArrayView rest = html.sliced(pos);
    if (rest.startsWith("<!-->"))
        return pos + 5;
    if (rest.startsWith("<!--->"))
        return pos + 6;
    const qsizetype end = html.indexOf("-->", pos + 4);
    return end < 0 ? -1 : end + 3;
}

// Where the raw text of an element ends: at its end tag, which the estimate
// reads like any other. -1 when it runs to the end of the page.
qsizetype rawTextEnd(QByteArrayView html, qsizetype pos, const QByteArray& name)
{
    const QByteArray endTag = "</" + name;
    for (qsizetype end = html.indexOf("</", pos); end >= 0; end = html.indexOf("</", end + 2)) {
        if (html.sliced(end).first(std::min(endTag.size(), html.size() - end)).compare(endTag, Qt::CaseInsensitive) == 0)
            return end;
    }
    return -1;
}

}  // namespace

QString overParseBudget(QByteArrayView html, const ParseBudget& budget)
{
    DepthEstimate estimate;
    int elements = 0;
    qint64 attributes = 0;
    qsizetype pos = 0;
    const qsizetype size = html.size();
    while ((pos = html.indexOf('<', pos)) >= 0 && pos + 1 < size) {
        if (html.sliced(pos).startsWith("<!--")) {
            pos = commentEnd(html, pos);
            if (pos < 0)
                break;
            continue;
        }
        const bool closing = html[pos + 1] == '/';
        const qsizetype nameStart = pos + (closing ? 2 : 1);
        if (nameStart >= size || !isAsciiLetter(html[nameStart])) {
            ++pos;
            continue;
        }
        const Tag tag = readTag(html, nameStart);
        if (tag.end < 0)
            break;  // the page ends inside a tag, which is dropped
        pos = tag.end + 1;
        if (closing) {
            estimate.close(tag.name);
            continue;
        }
        if (++elements > budget.maxElements)
            return QStringLiteral("more than %1 elements").arg(budget.maxElements);
        if (tag.attributes > budget.maxAttributesPerTag)
            return QStringLiteral("a tag with more than %1 attributes").arg(budget.maxAttributesPerTag);
        if ((attributes += tag.attributes) > budget.maxAttributes)
            return QStringLiteral("more than %1 attributes").arg(budget.maxAttributes);
        if (tag.name == "plaintext")
            break;  // everything after it is text
        const bool foreign = estimate.insideForeignContent();
        if (isVoid(tag.name) || (tag.selfClosing && foreign))
            continue;
        if (holdsRawText(tag.name) && !foreign) {
            estimate.open(tag.name);
            pos = rawTextEnd(html, pos, tag.name);
            if (pos < 0)
                break;
            continue;
        }
        estimate.open(tag.name);
        if (estimate.depth() > budget.maxDepth)
            return QStringLiteral("elements nested deeper than %1").arg(budget.maxDepth);
    }
    return {};
}

}  // namespace browser
