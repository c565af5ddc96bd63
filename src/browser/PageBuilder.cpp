#include "browser/PageBuilder.h"

#include "browser/Charset.h"
#include "browser/HtmlDecoding.h"
#include "browser/HtmlDocument.h"
#include "browser/HtmlParser.h"

#include <new>

namespace browser {

namespace {

std::shared_ptr<HtmlDocument> emptyDocument(const QUrl& url)
{
    auto empty = std::make_shared<HtmlDocument>(url, QByteArray(Utf8Encoding));
    parseHtml(*empty, {});
    return empty;
}

BuiltPage parsedPage(const PageResponse& response, const ParseLimits& limits)
{
    QByteArray encoding;
    QByteArray utf8;
    {
        DecodedHtml decoded = decodeHtml(response.body, response.contentType);
        encoding = std::move(decoded.encoding);
        // The parser reads a NUL as the end of the page; browsers show U+FFFD.
        utf8 = decoded.text.replace(QChar(0), QChar::ReplacementCharacter).toUtf8();
    }
    auto document = std::make_shared<HtmlDocument>(response.url, encoding);
    const ParseStop stop = parseHtml(*document, utf8, limits);
    if (stop == ParseStop::None)
        return {std::move(document), stop};
    // The part built so far goes before the empty page is made.
    document.reset();
    return {emptyDocument(response.url), stop};
}

}  // namespace

BuiltPage buildPage(const PageResponse& response, const ParseLimits& limits)
{
    if (response.failed())
        return {emptyDocument(response.url), ParseStop::None};
    // The limits keep a page's cost far below what a machine has; if memory
    // runs out all the same, this page is lost, not the process.
    try {
        return parsedPage(response, limits);
    } catch (const std::bad_alloc&) {
        return {emptyDocument(response.url), ParseStop::NoMemory};
    }
}

}  // namespace browser
