#pragma once

#include <QString>

namespace session {

// A piece of a page's text on one line, for a log line or a --check
// finding: the characters around the first occurrence of a word that
// matters (found in any letter case), or the start of the text when the
// word is empty or absent. "…" marks a cut at either end; control
// characters are made harmless.
QString excerptAround(const QString& text, const QString& word, int length);

}  // namespace session
