// A page as the engine takes it in: decoded by its Content-Type (the first
// line of the input) or its own bytes, parsed into our DOM, then read the way
// the session reads it: page text, every link address, every form submission.
#include "FuzzInput.h"

#include "browser/contract/Error.h"
#include "browser/FormSubmission.h"
#include "browser/HtmlDocument.h"
#include "browser/HtmlElement.h"
#include "browser/MetaRefresh.h"
#include "browser/PageBuilder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzzing::HeaderAndBody input = fuzzing::splitInput(data, size);
    browser::PageResponse response;
    response.url = QUrl(QStringLiteral("http://forum.test/logging.php?action=login"));
    response.status = 200;
    response.contentType = input.header;
    response.body = input.body;
    const browser::BuiltPage page = browser::buildPage(response);
    browser::HtmlDocument& document = *page.document;
    try {
        (void)document.body().innerText();
    } catch (const browser::Error&) {
        // A document without a body says so; that is not a fault.
    }
    browser::ElementCollection& links = document.links();
    for (int i = 0; i < links.length(); ++i)
        (void)links.item(i).href();
    for (const browser::HtmlElement* element : document.elements()) {
        if (element->isSubmitButton() && element->formOwner())
            (void)browser::formSubmission(*element->formOwner(), element);
    }
    (void)browser::findMetaRefresh(document);
    return 0;
}
