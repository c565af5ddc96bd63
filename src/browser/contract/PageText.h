#pragma once

#include <QString>

namespace browser {

class WebBrowser;

// The 1-based position of the first exact, case-sensitive occurrence of
// phrase in text, compared code unit by code unit; 0 when absent. An empty
// text contains nothing; an empty phrase is found at 1 in any other text.
int findPhrase(const QString& text, const QString& phrase);

// True when findPhrase finds the phrase.
bool contains(const QString& text, const QString& phrase);

// The page text: the innerText of the body of the browser's current page,
// kept as a document or only judged. Throws Error when there is no page or
// it has no body.
QString pageText(WebBrowser& browser);

}  // namespace browser
