#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace browser {

// How an element takes part in the page text, by its tag name alone.
struct TextRole {
    bool notRendered = false;   // head, script, style, input … show no text
    int lineBreaks = 0;         // asked for before and after a block (two around a paragraph)
    bool preformatted = false;  // pre, listing, xmp, plaintext keep their spaces and line breaks
    bool lineBreak = false;     // br
    bool cell = false;          // td, th
    bool row = false;           // tr
    bool table = false;
};

TextRole textRoleOf(QStringView localName);

// An element its attributes hide: the hidden attribute, or an inline
// style="display: none", which hides it in every browser.
bool hiddenByAttributes(bool hasHiddenAttribute, QStringView style);

// Lays out the text of an element as browsers render it (innerText) from
// the tree's events in document order: an element opens, a run of text, an
// element closes. The first element opened is the one whose text is laid
// out. A built tree is replayed through it (InnerText.h), and the page
// reader feeds it straight from the parser (PageReader.h), so a page judged
// without a tree reads exactly as its tree would.
//
// Nothing shows from elements that are not rendered or hidden; a line break
// for <br> and around blocks (two around paragraphs), a tab before a cell
// that follows another in its row, a line break before a row that follows
// another in its table; runs of spaces and line breaks collapsed to one
// space and dropped at the start and end of lines, except in preformatted
// text. When the first element is itself not rendered, its text is every
// descendant text run as it stands.
class TextLayout {
public:
    void open(const TextRole& role, bool hidden);
    void text(QStringView text);
    void close();
    // Whether text now would show: the element opened last is rendered.
    bool showsText() const { return m_rawText || (m_skipped == 0 && !m_open.empty()); }
    // The text so far; the layout is spent.
    QString take() { return std::move(m_text); }

private:
    struct Open {
        int lineBreaks;
        bool preformatted;
        bool cellSeen = false;  // a row (or what holds cells): a cell was laid out in it
        bool rowSeen = false;   // a table (or what holds rows): a row was laid out in it
        int table;              // index of the nearest table open around it, -1 for none
        int row;                // index of the nearest row open inside that table, -1 for none
    };

    void addText(QStringView text, bool preformatted);
    // A forced character: the line break of <br>, the tab before a cell,
    // the line break before a row.
    void addForced(QChar c);
    void requireBreaks(int count);
    void emitVisible(QChar c);
    void flushBreaks();

    std::vector<Open> m_open;
    int m_skipped = 0;         // elements open inside one that shows no text
    bool m_rawText = false;    // the first element is not rendered: text as it stands
    QString m_text;
    int m_pendingBreaks = 0;
    bool m_pendingSpace = false;
    bool m_atLineStart = true;
};

}  // namespace browser
