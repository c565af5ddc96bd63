#pragma once

#include <QString>

#include <chrono>
#include <optional>

namespace browser {

class HtmlDocument;

struct MetaRefresh {
    std::chrono::milliseconds delay{0};
    QString url;  // as written in the page; empty means reload the page itself
};

// Parses the content of <meta http-equiv="refresh"> as browsers do:
// "3", "3;url=index.php", "3, URL='index.php'", "3 url=index.php".
// Nothing when it does not start with a number.
std::optional<MetaRefresh> parseMetaRefresh(const QString& content);

// The first meta refresh of the document that parses.
std::optional<MetaRefresh> findMetaRefresh(const HtmlDocument& document);

}  // namespace browser
