/*
 * Estimates how deeply a page's elements would nest, without building a tree, so that pages too
 * costly to build can be refused. nestsDeeperThan first counts start tags as a cheap upper bound.
 * It then scans the tags once, skipping comments and the contents of raw-text elements, and feeds
 * start and end tags to DepthEstimate, which keeps a stack of open slots. DepthEstimate copies
 * part of HTML's implied end tags: a new tag closes an open tag of its slot unless a boundary tag
 * lies between them. An unterminated comment, tag or raw text, or a plaintext tag, ends the scan
 * with false.
 */
#include "browser/NestingGuard.h"

#include <QByteArray>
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

// Tags that sit in the same slot: an open one is closed by a new one.
QByteArray slotOf(const QByteArray& name)
{
    // Tags that share a slot close one another: "<td><th>" closes the td, and "<h2>" closes an
    // open "<h1>".
    if (name == "th")
        return QByteArrayLiteral("td");
    if (name == "dt")
        return QByteArrayLiteral("dd");
    if (name == "thead" || name == "tfoot")
        return QByteArrayLiteral("tbody");
    if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6')
        return QByteArrayLiteral("h1");
    return name;
}

// For a tag that closes an open one of its slot: the tags beyond which the
// search stops (the open one belongs to an outer list or table). Null for
// tags that do not close an earlier one.
const QSet<QByteArray>* closingBoundary(const QByteArray& slot)
{
    // An empty boundary set means the whole stack is searched; a null pointer means the tag closes
    // nothing. Example: for the stack [li, ul], a new li stops at ul, so a nested list item adds
    // depth.
    static const QSet<QByteArray> table{"table"};
    static const QSet<QByteArray> list{"ul", "ol", "menu"};
    static const QSet<QByteArray> definitions{"dl"};
    static const QSet<QByteArray> paragraph{"table", "td", "button", "object"};
    static const QSet<QByteArray> select{"select"};
    static const QSet<QByteArray> none{};
    if (slot == "td" || slot == "tr" || slot == "tbody")
        return &table;
    if (slot == "li")
        return &list;
    if (slot == "dd")
        return &definitions;
    if (slot == "p")
        return &paragraph;
    if (slot == "option" || slot == "optgroup")
        return &select;
    if (slot == "a" || slot == "nobr" || slot == "button" || slot == "form" || slot == "h1")
        return &none;
    return nullptr;
}

bool isVoid(const QByteArray& name)
{
    // html, head and body are treated like void tags here, so they never add to the depth.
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

class DepthEstimate {
public:
    void open(const QByteArray& name)
    {
        const QByteArray slot = slotOf(name);
        if (const QSet<QByteArray>* boundary = closingBoundary(slot)) {
            // Searches from the innermost open slot outward and stops at a boundary. On a match it
            // erases that entry and everything opened inside it, then pushes the new slot.
            // Example: for [table, tr, td, p], opening th (slot td) passes p, matches td and
            // leaves [table, tr], then pushes td.
            for (auto it = m_open.rbegin(); it != m_open.rend() && !boundary->contains(*it); ++it) {
                if (*it == slot) {
                    m_open.erase(std::next(it).base(), m_open.end());
                    break;
                }
            }
        }
        m_open.push_back(slot);
    }

    void close(const QByteArray& name)
    {
        const QByteArray slot = slotOf(name);
        // An end tag with no open match is ignored. Otherwise the match and everything inside it
        // are popped; std::next(it).base() is the forward position of the matched entry.
        for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
            if (*it == slot) {
                m_open.erase(std::next(it).base(), m_open.end());
                return;
            }
        }
    }

    int depth() const { return static_cast<int>(m_open.size()); }

    // Only inside SVG and MathML does "<x/>" close itself; in HTML it opens.
    bool insideForeignContent() const
    {
        return std::any_of(m_open.begin(), m_open.end(), [](const QByteArray& n) { return n == "svg" || n == "math"; });
    }

private:
    std::vector<QByteArray> m_open;
};

// Every element that stays open needs a start tag: a page with no more
// start tags than maxDepth cannot nest deeper, whatever its structure.
bool hasMoreStartTagsThan(QByteArrayView html, int count)
{
    // Any '<' followed by a letter counts, even inside comments or scripts. Over-counting only
    // costs a full scan and never gives a wrong false. With maxDepth 4096, a page of 4096 start
    // tags returns false here.
    int startTags = 0;
    for (qsizetype pos = html.indexOf('<'); pos >= 0 && pos + 1 < html.size(); pos = html.indexOf('<', pos + 1)) {
        if (isAsciiLetter(html[pos + 1]) && ++startTags > count)
            return true;
    }
    return false;
}

}  // namespace

bool nestsDeeperThan(QByteArrayView html, int maxDepth)
{
    if (!hasMoreStartTagsThan(html, maxDepth))
        return false;
    DepthEstimate estimate;
    qsizetype pos = 0;
    const qsizetype size = html.size();
    while ((pos = html.indexOf('<', pos)) >= 0 && pos + 1 < size) {
        if (html.sliced(pos).startsWith("<!--")) {
            const qsizetype end = html.indexOf("-->", pos + 4);
            if (end < 0)
                return false;
            pos = end + 3;
            continue;
        }
        const bool closing = html[pos + 1] == '/';
        qsizetype nameStart = pos + (closing ? 2 : 1);
        // A '<' without a letter after it ("< ", "<!DOCTYPE", "<?") is text, so the scan moves on
        // one byte.
        if (nameStart >= size || !isAsciiLetter(html[nameStart])) {
            ++pos;
            continue;
        }
        qsizetype nameEnd = nameStart;
        while (nameEnd < size && !isSpace(html[nameEnd]) && html[nameEnd] != '>' && html[nameEnd] != '/')
            ++nameEnd;
        const QByteArray name = html.sliced(nameStart, nameEnd - nameStart).toByteArray().toLower();
        const qsizetype tagEnd = html.indexOf('>', nameEnd);
        if (tagEnd < 0)
            return false;
        pos = tagEnd + 1;
        if (closing) {
            estimate.close(name);
            continue;
        }
        // "/>" closes the tag only while an svg or math slot is open; in HTML, "<div/>" opens a
        // div.
        const bool selfClosing = html[tagEnd - 1] == '/' && estimate.insideForeignContent();
        if (holdsRawText(name)) {
            // Nothing inside is a tag until the matching end tag.
            const QByteArray endTag = "</" + name;
            qsizetype end = pos;
            // Skips to the first "</" followed by this tag's name, in any case, moving two bytes
            // past every other "</". The raw-text element was never pushed, so its end tag, read
            // next as a closing tag, finds no match and changes nothing.
            while ((end = html.indexOf("</", end)) >= 0
                   && html.sliced(end, std::min(endTag.size(), size - end)).toByteArray().toLower() != endTag)
                end += 2;
            if (end < 0)
                return false;
            pos = end;
            continue;
        }
        // After plaintext everything is text, so no deeper nesting can follow.
        if (name == "plaintext")
            return false;
        if (isVoid(name) || selfClosing)
            continue;
        estimate.open(name);
        // Checked after every push, so the scan stops at the first tag that goes past maxDepth.
        if (estimate.depth() > maxDepth)
            return true;
    }
    return false;
}

}  // namespace browser
