#pragma once

#include <QString>

namespace browser {

// What one page may cost the HTML parser and the document built from it.
// The parser counts each of these as it goes and stops at the first one
// exceeded, so that every page costs time and memory in proportion to what
// it really builds. Real forum pages stay far below every figure here.
struct ParseLimits {
    int maxDepth = 4096;               // elements nested in one another
    int maxElements = 50000;
    int maxAttributes = 150000;        // in the whole page
    // The parser compares each new attribute of a tag with all before it.
    // Its array holds 10, then doubles, so 11 * 2^n - 1 is met exactly.
    int maxAttributesPerTag = 351;
    int maxTextRuns = 200000;          // pieces of text and character references the parser reports
    // Reporting a parse error may cost the parser a pass over its open
    // elements (an end tag it cannot match): each error is charged the
    // number of elements open at the time plus ErrorBaseCost.
    qint64 maxErrorCost = 4000000;
    static constexpr int ErrorBaseCost = 16;
};

// The limit that stopped a parse.
enum class ParseStop {
    None,  // the whole page was parsed
    TooDeep,
    TooManyElements,
    TooManyAttributes,
    TooManyAttributesInOneTag,
    TooManyTextRuns,
    TooManyParseErrors,
    NoMemory,  // the parser or the document could not get memory
};

// What one parse has built so far, counted against the limits. The tree
// builder and the page reader count alike, so a page stops both at the same
// point.
class ParseBudget {
public:
    explicit ParseBudget(const ParseLimits& limits)
        : m_limits(limits)
    {
    }

    // Whether an element with this many attributes may open with depth
    // elements open around it; its attributes are counted when it may.
    ParseStop admitElement(int depth, size_t attributes);
    // An element is built (the page's own, or one every page has).
    void countElement() { ++m_elements; }
    // Whether one more run of text may be read; it is counted when it may.
    ParseStop admitText();

private:
    const ParseLimits& m_limits;
    int m_elements = 0;
    int m_attributes = 0;
    int m_textRuns = 0;
};

// For the log: which limit, with its figure ("more than 50000 elements").
QString describe(ParseStop stop, const ParseLimits& limits);

}  // namespace browser
