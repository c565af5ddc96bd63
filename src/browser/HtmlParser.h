#pragma once

#include "browser/ParseLimits.h"

#include <QByteArrayView>

namespace browser {

class HtmlDocument;
class PageReader;

// Parses a page (UTF-8) into the document's element tree with libxml2's HTML
// parser, which reports each element and text run as it reads them: the tree
// is built from those reports directly, with no tree of the parser's own.
// What is built and what the parser spends is counted on the way, and the
// parse stops at the first limit exceeded; the result says which. The
// document is complete either way (html, head and body exist), but after a
// stop it holds only part of the page. Safe to run on any thread.
ParseStop parseHtml(HtmlDocument& document, QByteArrayView utf8Html, const ParseLimits& limits = {});

// The same parse, with the same limits, for a page that is only judged: its
// events go to the reader, which keeps the page's signs and no tree. The
// reader must count with the same limits.
ParseStop readHtml(PageReader& reader, QByteArrayView utf8Html, const ParseLimits& limits = {});

}  // namespace browser
