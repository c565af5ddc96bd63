/*
 * Lays out innerText-style text from open, text and close events, with textRoleOf and
 * hiddenByAttributes deciding how open treats each element. TextLayout keeps a stack of rendered
 * open elements, a count of elements nested inside one that shows nothing, and a raw mode used
 * when the first element shows nothing. Visible characters go through emitVisible, which first
 * writes any pending line breaks and any held-back space. Each close must match an earlier open.
 */
#include "browser/TextLayout.h"

#include "browser/HtmlWhitespace.h"

#include <QSet>

#include <algorithm>

namespace browser {

TextRole textRoleOf(QStringView localName)
{
    static const QSet<QString> notRendered{
        QStringLiteral("head"),     QStringLiteral("script"),   QStringLiteral("style"),
        QStringLiteral("noscript"), QStringLiteral("template"), QStringLiteral("title"),
        QStringLiteral("textarea"), QStringLiteral("iframe"),   QStringLiteral("object"),
        QStringLiteral("noframes"), QStringLiteral("noembed"),  QStringLiteral("datalist"),
        QStringLiteral("video"),    QStringLiteral("audio"),    QStringLiteral("canvas"),
        QStringLiteral("map"),      QStringLiteral("input"),    QStringLiteral("param"),
    };
    static const QSet<QString> blocks{
        QStringLiteral("address"),  QStringLiteral("article"),    QStringLiteral("aside"),
        QStringLiteral("blockquote"), QStringLiteral("body"),     QStringLiteral("center"),
        QStringLiteral("dd"),       QStringLiteral("details"),    QStringLiteral("dialog"),
        QStringLiteral("dir"),      QStringLiteral("div"),        QStringLiteral("dl"),
        QStringLiteral("dt"),       QStringLiteral("fieldset"),   QStringLiteral("figcaption"),
        QStringLiteral("figure"),   QStringLiteral("footer"),     QStringLiteral("form"),
        QStringLiteral("frameset"), QStringLiteral("h1"),         QStringLiteral("h2"),
        QStringLiteral("h3"),       QStringLiteral("h4"),         QStringLiteral("h5"),
        QStringLiteral("h6"),       QStringLiteral("header"),     QStringLiteral("hgroup"),
        QStringLiteral("hr"),       QStringLiteral("html"),       QStringLiteral("legend"),
        QStringLiteral("li"),       QStringLiteral("listing"),    QStringLiteral("main"),
        QStringLiteral("menu"),     QStringLiteral("nav"),        QStringLiteral("ol"),
        QStringLiteral("optgroup"), QStringLiteral("option"),     QStringLiteral("plaintext"),
        QStringLiteral("pre"),      QStringLiteral("section"),    QStringLiteral("summary"),
        QStringLiteral("table"),    QStringLiteral("caption"),    QStringLiteral("ul"),
        QStringLiteral("xmp"),      QStringLiteral("search"),
    };
    const QString name = localName.toString();
    TextRole role;
    role.notRendered = notRendered.contains(name);
    // A paragraph asks for two breaks and any other listed block for one; pre, listing, xmp,
    // plaintext and table are in the block set too.
    role.lineBreaks = name == QLatin1String("p") ? 2 : blocks.contains(name) ? 1 : 0;
    role.preformatted = name == QLatin1String("pre") || name == QLatin1String("listing")
        || name == QLatin1String("xmp") || name == QLatin1String("plaintext");
    role.lineBreak = name == QLatin1String("br");
    role.cell = name == QLatin1String("td") || name == QLatin1String("th");
    role.row = name == QLatin1String("tr");
    role.table = name == QLatin1String("table");
    return role;
}

bool hiddenByAttributes(bool hasHiddenAttribute, QStringView style)
{
    if (hasHiddenAttribute)
        return true;
    // Only spaces are removed after lower-casing, so "Display : None" becomes display:none and
    // matches anywhere in the style.
    QString compact = style.toString().toLower();
    compact.remove(QLatin1Char(' '));
    return compact.contains(QLatin1String("display:none"));
}

void TextLayout::open(const TextRole& role, bool hidden)
{
    // In a skipped subtree each open only deepens m_skipped and each close undoes one step; a
    // hidden or unrendered element below the first starts such a subtree.
    if (m_skipped > 0 || (!m_open.empty() && (role.notRendered || hidden))) {
        ++m_skipped;
        return;
    }
    // Only the first element can switch raw mode on; after that no open or close changes anything,
    // and text is appended unchanged.
    if (m_open.empty() && !m_rawText && (role.notRendered || hidden)) {
        m_rawText = true;
        return;
    }
    if (m_rawText)
        return;

    const int self = static_cast<int>(m_open.size());
    const Open* parent = m_open.empty() ? nullptr : &m_open.back();
    Open element{.lineBreaks = role.lineBreaks,
                 .preformatted = role.preformatted || (parent && parent->preformatted),
                 .table = parent ? parent->table : -1,
                 .row = parent ? parent->row : -1};
    if (role.table) {
        element.table = self;
        element.row = -1;
    } else if (role.row) {
        element.row = self;
    }
    // For <table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>, the first row and the
    // first cell only set their flags, b gets a tab, the second row gets a line break, and c, in a
    // fresh row, gets none: a, tab, b, newline, c. A cell with no open row keeps its flag on its
    // parent.
    if (parent && role.cell) {
        Open& row = element.row >= 0 ? m_open[static_cast<size_t>(element.row)] : m_open.back();
        if (std::exchange(row.cellSeen, true))
            addForced(QLatin1Char('\t'));
    } else if (parent && role.row) {
        Open& table = element.table >= 0 ? m_open[static_cast<size_t>(element.table)] : m_open.back();
        if (std::exchange(table.rowSeen, true))
            addForced(QLatin1Char('\n'));
    }
    if (role.lineBreak)
        addForced(QLatin1Char('\n'));
    requireBreaks(role.lineBreaks);
    m_open.push_back(element);
}

void TextLayout::text(QStringView text)
{
    if (m_rawText) {
        m_text += text;
        return;
    }
    // Text before the first open, or inside a skipped subtree, shows nothing.
    if (m_skipped > 0 || m_open.empty())
        return;
    addText(text, m_open.back().preformatted);
}

void TextLayout::close()
{
    if (m_skipped > 0) {
        --m_skipped;
        return;
    }
    if (m_open.empty())
        return;
    requireBreaks(m_open.back().lineBreaks);
    m_open.pop_back();
}

// Collapsible spaces are held back until something visible follows on the
// same line; line-break requests are merged and dropped at the start and
// the end of the text.
void TextLayout::addText(QStringView text, bool preformatted)
{
    for (const QChar c : text) {
        if (preformatted) {
            if (c == QLatin1Char('\r'))
                continue;
            emitVisible(c);
            if (c == QLatin1Char('\n'))
                m_atLineStart = true;
        } else if (isHtmlSpace(c)) {
            // A space only arms the held-back space, and never at a line start, so a run of spaces
            // and newlines yields one space, written only if a visible character follows.
            m_pendingSpace = !m_atLineStart;
        } else {
            emitVisible(c);
        }
    }
}

void TextLayout::addForced(QChar c)
{
    flushBreaks();
    // A forced character is written even at the very start of the text, and it drops a held-back
    // space.
    m_pendingSpace = false;
    m_text += c;
    m_atLineStart = true;
}

void TextLayout::requireBreaks(int count)
{
    if (count == 0)
        return;
    // Requests merge by maximum: a closing p asking for 2, then an opening div asking for 1,
    // leaves 2 pending.
    m_pendingBreaks = std::max(m_pendingBreaks, count);
    m_pendingSpace = false;
    m_atLineStart = true;
}

void TextLayout::emitVisible(QChar c)
{
    flushBreaks();
    if (m_pendingSpace)
        m_text += QLatin1Char(' ');
    m_pendingSpace = false;
    m_text += c;
    m_atLineStart = false;
}

void TextLayout::flushBreaks()
{
    // Breaks requested before any text are dropped, and breaks still pending at the end are never
    // written, so <div><p>Hi</p>there</div> gives Hi, two newlines, there.
    if (m_pendingBreaks > 0 && !m_text.isEmpty())
        m_text += QString(m_pendingBreaks, QLatin1Char('\n'));
    m_pendingBreaks = 0;
}

}  // namespace browser
