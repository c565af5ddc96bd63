#pragma once

#include "browser/ParseLimits.h"
#include "browser/PageRequest.h"

#include <memory>

namespace browser {

class HtmlDocument;

// The document made from a load's answer, and why it is empty if it is.
struct BuiltPage {
    std::shared_ptr<HtmlDocument> document;  // never null
    ParseStop stop = ParseStop::None;        // the parse limit the page exceeded
};

// Decodes and parses an answer into a document at its address. A failed
// load, or a page over a parse limit, gives an empty document there, so
// that Refresh tries that address again. Runs on the network thread: the
// document is handed to the UI thread complete, and gets its way to load
// further pages (HtmlDocument::setLoadRequester) there.
BuiltPage buildPage(const PageResponse& response, const ParseLimits& limits = {});

}  // namespace browser
