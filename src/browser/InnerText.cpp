#include "browser/InnerText.h"

#include "browser/HtmlElement.h"
#include "browser/HtmlWhitespace.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace browser {

namespace {

// Elements whose content is never rendered as text.
bool isNotRendered(const HtmlElement& element)
{
    static const QSet<QString> names{
        QStringLiteral("head"),     QStringLiteral("script"),   QStringLiteral("style"),
        QStringLiteral("noscript"), QStringLiteral("template"), QStringLiteral("title"),
        QStringLiteral("textarea"), QStringLiteral("iframe"),   QStringLiteral("object"),
        QStringLiteral("noframes"), QStringLiteral("noembed"),  QStringLiteral("datalist"),
        QStringLiteral("video"),    QStringLiteral("audio"),    QStringLiteral("canvas"),
        QStringLiteral("map"),      QStringLiteral("input"),    QStringLiteral("param"),
    };
    if (names.contains(element.localName()) || element.hasAttribute(QLatin1String("hidden")))
        return true;
    // An inline style="display: none" hides an element in every browser.
    QString style = element.attribute(QLatin1String("style")).toLower();
    style.remove(QLatin1Char(' '));
    return style.contains(QLatin1String("display:none"));
}

// The line breaks a block asks for before and after itself.
int requiredLineBreaks(const HtmlElement& element)
{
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
    if (element.is(QLatin1String("p")))
        return 2;
    return blocks.contains(element.localName()) ? 1 : 0;
}

bool isPreformatted(const HtmlElement& element)
{
    return element.is(QLatin1String("pre")) || element.is(QLatin1String("listing"))
        || element.is(QLatin1String("xmp")) || element.is(QLatin1String("plaintext"));
}

bool isCell(const HtmlElement& element)
{
    return element.is(QLatin1String("td")) || element.is(QLatin1String("th"));
}

bool isRow(const HtmlElement& element)
{
    return element.is(QLatin1String("tr"));
}

bool isRowGroup(const HtmlElement& element)
{
    return element.is(QLatin1String("tbody")) || element.is(QLatin1String("thead"))
        || element.is(QLatin1String("tfoot"));
}

bool holdsRows(const HtmlElement& group)
{
    return std::any_of(group.children().begin(), group.children().end(),
                       [](const DomChild& c) { return c.element && isRow(*c.element); });
}

// Collects rendered text with CSS white-space rules: collapsible spaces are
// held back until something visible follows on the same line; line-break
// requests are merged and dropped at the start and the end of the text.
class TextCollector {
public:
    void addText(const QString& text, bool preformatted)
    {
        for (const QChar c : text) {
            const bool space = isHtmlSpace(c);
            if (preformatted) {
                if (c == QLatin1Char('\r'))
                    continue;
                emitVisible(c);
                if (c == QLatin1Char('\n'))
                    m_atLineStart = true;
            } else if (space) {
                m_pendingSpace = !m_atLineStart;
            } else {
                emitVisible(c);
            }
        }
    }

    // A forced character (line break of <br>, tab between cells, line break between rows).
    void addForced(QChar c)
    {
        flushBreaks();
        m_pendingSpace = false;
        m_text += c;
        m_atLineStart = true;
    }

    void requireBreaks(int count)
    {
        if (count == 0)
            return;
        m_pendingBreaks = std::max(m_pendingBreaks, count);
        m_pendingSpace = false;
        m_atLineStart = true;
    }

    QString take() { return std::move(m_text); }

private:
    void emitVisible(QChar c)
    {
        flushBreaks();
        if (m_pendingSpace)
            m_text += QLatin1Char(' ');
        m_pendingSpace = false;
        m_text += c;
        m_atLineStart = false;
    }

    void flushBreaks()
    {
        if (m_pendingBreaks > 0 && !m_text.isEmpty())
            m_text += QString(m_pendingBreaks, QLatin1Char('\n'));
        m_pendingBreaks = 0;
    }

    QString m_text;
    int m_pendingBreaks = 0;
    bool m_pendingSpace = false;
    bool m_atLineStart = true;
};

}  // namespace

QString innerText(const HtmlElement& root)
{
    if (isNotRendered(root))
        return root.textContent();

    TextCollector collector;
    // Walks the tree without recursion: an entry is an element to open, a
    // text run, or the closing of an element. followedInTable tells a cell
    // that another cell follows in its row, a row that another row follows
    // in its table, and a row group that rows follow it.
    struct Step {
        const HtmlElement* element;
        const QString* text;
        bool closing;
        bool preformatted;
        bool followedInTable;
    };
    std::vector<Step> steps{{&root, nullptr, false, false, false}};
    while (!steps.empty()) {
        const Step step = steps.back();
        steps.pop_back();
        if (step.text) {
            collector.addText(*step.text, step.preformatted);
            continue;
        }
        const HtmlElement& element = *step.element;
        if (step.closing) {
            collector.requireBreaks(requiredLineBreaks(element));
            if (isCell(element) && step.followedInTable)
                collector.addForced(QLatin1Char('\t'));
            else if (isRow(element) && step.followedInTable)
                collector.addForced(QLatin1Char('\n'));
            continue;
        }
        if (&element != &root && isNotRendered(element))
            continue;
        if (element.is(QLatin1String("br"))) {
            collector.addForced(QLatin1Char('\n'));
            continue;
        }
        collector.requireBreaks(requiredLineBreaks(element));
        const bool preformatted = step.preformatted || isPreformatted(element);
        steps.push_back({&element, nullptr, true, step.preformatted, step.followedInTable});

        bool cellFollows = false, rowFollows = false, rowsFollowGroup = false;
        const bool rowsFollowThisGroup = isRowGroup(element) && step.followedInTable;
        const auto& children = element.children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            const HtmlElement* child = it->element;
            if (!child) {
                steps.push_back({nullptr, &it->text, false, preformatted, false});
                continue;
            }
            bool followed = false;
            if (isCell(*child)) {
                followed = cellFollows;
                cellFollows = true;
            } else if (isRow(*child)) {
                followed = rowFollows || rowsFollowGroup || rowsFollowThisGroup;
                rowFollows = true;
            } else if (isRowGroup(*child)) {
                followed = rowFollows || rowsFollowGroup;
                rowsFollowGroup = rowsFollowGroup || holdsRows(*child);
            }
            steps.push_back({child, nullptr, false, preformatted, followed});
        }
    }
    return collector.take();
}

}  // namespace browser
