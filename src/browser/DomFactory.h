#pragma once

#include <QByteArray>
#include <QString>

namespace browser {

class HtmlDocument;

// Parses a page (UTF-8) with the HTML5 parser and builds the document's
// element tree from the parser's tree, which is freed before returning.
// Every control gets its form owner. A page over the parse budget (see
// ParseBudget.h) leaves the document empty; the result then says why, and is
// empty otherwise.
QString buildDomTree(HtmlDocument& document, const QByteArray& utf8Html);

}  // namespace browser
