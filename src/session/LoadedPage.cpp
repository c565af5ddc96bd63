/*
 * Reads the forum browser's current document and its body text once, so every handler judges the
 * same snapshot.
 */
#include "session/LoadedPage.h"

#include "platform/FailureStyles.h"

namespace session {

LoadedPage LoadedPage::read(browser::WebBrowser& forum)
{
    LoadedPage page;
    platform::continueOnFailure([&] { page.document = forum.Document(); });
    // The text is read only from a document that was obtained; otherwise both stay empty.
    if (page.document)
        platform::continueOnFailure([&] { page.text = page.document->body().innertext(); });
    return page;
}

}  // namespace session
