/*
 * Finds a phrase in text and gives its 1-based position, with 0 meaning absent, and reads the body
 * text of a browser's document.
 */
#include "browser/PageText.h"

#include "browser/WebBrowser.h"

namespace browser {

int findPhrase(const QString& text, const QString& phrase)
{
    if (text.isEmpty())
        return 0;
    // A miss gives indexOf's -1, and -1 + 1 is 0.
    return static_cast<int>(text.indexOf(phrase, 0, Qt::CaseSensitive)) + 1;
}

bool contains(const QString& text, const QString& phrase)
{
    return findPhrase(text, phrase) > 0;
}

QString pageText(WebBrowser& browser)
{
    return browser.Document()->body().innertext();
}

}  // namespace browser
