#pragma once

#include <QByteArray>

namespace browser {

class HtmlDocument;

// Parses a page (UTF-8) with the HTML5 parser and builds the document's
// element tree from the parser's tree, which is freed before returning.
// Every control gets its form owner. Returns false, leaving the document
// empty, when the page nests too deep to be parsed in reasonable time.
bool buildDomTree(HtmlDocument& document, const QByteArray& utf8Html);

}  // namespace browser
