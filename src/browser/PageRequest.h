#pragma once

#include "browser/WebAddress.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QUrl>

namespace browser {

// One top-level load the browser asks the network side for.
struct PageRequest {
    QUrl url = {};
    QByteArray method = QByteArrayLiteral("GET");  // GET or POST
    QByteArray body = {};                           // POST only
    QByteArray contentType = {};                    // of the body
    QUrl referrer = {};                             // the page a click or form came from
    bool carriesPassword = false;                   // a form with a filled-in password field
    bool automatic = false;                         // started by a meta refresh, not by the user
};

// What came back for a PageRequest, after following redirects.
struct PageResponse {
    QUrl url;                // address of the last hop: the document's address
    int status = 0;          // HTTP status; 0 when the load failed
    QByteArray contentType;  // the Content-Type header, charset included
    QByteArray body;
    QString failure;         // why the load failed; empty when a response arrived

    bool failed() const { return !failure.isEmpty(); }
};

}  // namespace browser

Q_DECLARE_METATYPE(browser::PageResponse)
