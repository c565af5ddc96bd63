#pragma once

#include "browser/MetaRefresh.h"
#include "browser/PageRequest.h"
#include "browser/contract/PageSigns.h"
#include "browser/ParseLimits.h"

#include <QUrl>

#include <memory>
#include <optional>

namespace browser {

class HtmlDocument;

// What a load keeps of its page: a document to fill in and click, or only
// the signs a page that is merely judged needs (no tree is built).
enum class PageKeep { Document, SignsOnly };

// The page made from a load's answer, and why it is empty if it is.
struct BuiltPage {
    std::shared_ptr<HtmlDocument> document = {};  // null when only the signs were kept
    std::shared_ptr<const PageSigns> signs = {};  // never null
    std::optional<MetaRefresh> metaRefresh = {};  // its url as written
    QUrl baseUrl = {};                       // what the page's references resolve against
    ParseStop stop = ParseStop::None;        // the parse limit the page exceeded
};

// Decodes and parses an answer into a page at its address. A failed load,
// or a page over a parse limit, gives an empty page there, so that Refresh
// tries that address again. Runs on the network thread: a document is
// handed to the UI thread complete, and gets its way to load further pages
// (HtmlDocument::setLoadRequester) there.
BuiltPage buildPage(const PageResponse& response, PageKeep keep = PageKeep::Document, const ParseLimits& limits = {});

// The signs of a built document, as the page reader would read them.
PageSigns signsOf(const HtmlDocument& document);

}  // namespace browser
