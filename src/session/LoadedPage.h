#pragma once

#include "browser/WebBrowser.h"

#include <QString>

#include <memory>

namespace session {

// The page the forum browser has just loaded, read once for every handler
// that judges it. A page that cannot be read has no document and no text.
struct LoadedPage {
    std::shared_ptr<browser::Document> document;
    QString text;  // the page text; empty for a failed load or an unreadable page

    static LoadedPage read(browser::WebBrowser& forum);
};

}  // namespace session
