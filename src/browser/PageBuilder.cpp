/*
 * Turns a load's response into a BuiltPage, either by parsing it into an HtmlDocument or by
 * streaming it through a PageReader that gathers only the signs. buildPage sends failed responses
 * and running out of memory to emptyPage. parsedPage decodes the body to UTF-8 once and picks a
 * path by PageKeep. When a parse limit stops either path, the result is an empty page at the
 * response's address that carries the stop. signsOf gives the same signs from a complete document.
 */
#include "browser/PageBuilder.h"

#include "browser/Charset.h"
#include "browser/HtmlDecoding.h"
#include "browser/HtmlDocument.h"
#include "browser/HtmlParser.h"
#include "browser/PageReader.h"

#include <new>

namespace browser {

namespace {

BuiltPage documentPage(std::shared_ptr<HtmlDocument> document, ParseStop stop)
{
    BuiltPage page;
    // Signs, refresh and base address are read from the document before it is moved into the page.
    page.signs = std::make_shared<const PageSigns>(signsOf(*document));
    page.metaRefresh = findMetaRefresh(*document);
    page.baseUrl = document->baseUrl();
    page.document = std::move(document);
    page.stop = stop;
    return page;
}

BuiltPage emptyPage(const QUrl& url, PageKeep keep, ParseStop stop)
{
    // Signs only: no document, empty body text, and the page's own address as the base.
    if (keep == PageKeep::SignsOnly)
        return {.signs = std::make_shared<const PageSigns>(PageSigns{.bodyText = QString()}), .baseUrl = url, .stop = stop};
    // A document is still built, by parsing no input, so callers that keep documents always get a
    // tree, in UTF-8.
    auto empty = std::make_shared<HtmlDocument>(url, QByteArray(Utf8Encoding));
    parseHtml(*empty, {});
    return documentPage(std::move(empty), stop);
}

BuiltPage parsedPage(const PageResponse& response, PageKeep keep, const ParseLimits& limits)
{
    QByteArray encoding;
    QByteArray utf8;
    {
        // The block frees the decoded text once its UTF-8 copy exists, so both are not held
        // through the parse.
        DecodedHtml decoded = decodeHtml(response.body, response.contentType);
        encoding = std::move(decoded.encoding);
        // The parser reads a NUL as the end of the page; browsers show U+FFFD.
        utf8 = decoded.text.replace(QChar(0), QChar::ReplacementCharacter).toUtf8();
    }
    if (keep == PageKeep::SignsOnly) {
        PageReader reader(response.url, limits);
        const ParseStop stop = readHtml(reader, utf8, limits);
        // A reader stopped by a limit is dropped, and its partial signs with it.
        if (stop != ParseStop::None)
            return emptyPage(response.url, keep, stop);
        ReadPage read = reader.finish();
        return {.signs = std::make_shared<const PageSigns>(std::move(read.signs)),
                .metaRefresh = std::move(read.metaRefresh),
                .baseUrl = read.baseUrl,
                .stop = stop};
    }
    auto document = std::make_shared<HtmlDocument>(response.url, encoding);
    const ParseStop stop = parseHtml(*document, utf8, limits);
    if (stop == ParseStop::None)
        return documentPage(std::move(document), stop);
    // The part built so far goes before the empty page is made.
    document.reset();
    return emptyPage(response.url, keep, stop);
}

}  // namespace

BuiltPage buildPage(const PageResponse& response, PageKeep keep, const ParseLimits& limits)
{
    // A failed load carries ParseStop::None, which tells it apart from a page refused by a limit.
    if (response.failed())
        return emptyPage(response.url, keep, ParseStop::None);
    // The limits keep a page's cost far below what a machine has; if memory
    // runs out all the same, this page is lost, not the process.
    try {
        return parsedPage(response, keep, limits);
    } catch (const std::bad_alloc&) {
        // Covers allocation failures in decoding and in either parse path.
        return emptyPage(response.url, keep, ParseStop::NoMemory);
    }
}

PageSigns signsOf(const HtmlDocument& document)
{
    PageSigns signs;
    if (const HtmlElement* body = document.bodyElement())
        signs.bodyText = body->innerText();
    for (const HtmlElement* element : document.elements()) {
        // Every link element adds its href; a password input anywhere sets the flag.
        if (element->isLink())
            signs.links.append(element->href());
        else if (element->is(QLatin1String("input")) && element->controlType() == QLatin1String("password"))
            signs.hasPasswordInput = true;
    }
    return signs;
}

}  // namespace browser
