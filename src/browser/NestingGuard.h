#pragma once

#include <QByteArrayView>

namespace browser {

// The HTML parser's tree building slows down with the square of the element
// depth: a few megabytes of unclosed <div> tags would hold the UI thread for
// minutes. Real pages stay far below this depth; deeper ones are refused.
inline constexpr int MaxNestingDepth = 4096;

// True when the page's elements would nest deeper than maxDepth. Estimated
// in one pass over the tags, with the implied end tags of HTML (a new <li>
// closes the open one, an end tag closes what is open inside it, ...).
bool nestsDeeperThan(QByteArrayView html, int maxDepth);

}  // namespace browser
