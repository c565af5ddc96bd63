/*
 * Finds phrases in text and reads the page text from the browser's signs, throwing Error when
 * there is none.
 */
#include "browser/contract/PageText.h"

#include "browser/contract/Error.h"
#include "browser/contract/WebBrowser.h"

namespace browser {

int findPhrase(const QString& text, const QString& phrase)
{
    if (text.isEmpty())
        return 0;
    // indexOf gives -1 when the phrase is absent, so adding 1 yields 0; "c" in "abc" gives 2 + 1 =
    // 3.
    return static_cast<int>(text.indexOf(phrase, 0, Qt::CaseSensitive)) + 1;
}

bool contains(const QString& text, const QString& phrase)
{
    return findPhrase(text, phrase) > 0;
}

QString pageText(WebBrowser& browser)
{
    const std::shared_ptr<const PageSigns> page = browser.signs();
    if (!page)
        throw Error("No page is loaded.");
    if (!page->bodyText)
        throw Error("The page has no body.");
    return *page->bodyText;
}

}  // namespace browser
