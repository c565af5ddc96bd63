#pragma once

#include <QByteArrayView>
#include <QString>

namespace browser {

// What one page may cost the HTML parser, which runs on the UI thread. The
// parser's tree building slows down with the square of the element depth,
// and its attribute handling with the square of a tag's attribute count; the
// document it builds takes memory per element and per attribute. Real forum
// pages stay far below every figure here; a page above any of them is
// refused (shown as an empty page) before it is parsed.
struct ParseBudget {
    int maxDepth = 4096;
    int maxElements = 50000;
    int maxAttributesPerTag = 256;
    int maxAttributes = 150000;
};

// Why the page is over the budget, or empty when it is within. One pass over
// the tags. The depth is over-estimated, never under-estimated: an open
// element is taken as closed only where the parser surely closes it.
QString overParseBudget(QByteArrayView html, const ParseBudget& budget = {});

}  // namespace browser
