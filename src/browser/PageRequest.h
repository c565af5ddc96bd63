#pragma once

#include "browser/contract/WebAddress.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QUrl>

#include <string.h>

namespace browser {

// One top-level load the browser asks the network side for.
struct PageRequest {
    QUrl url = {};
    QByteArray method = QByteArrayLiteral("GET");  // GET or POST
    QByteArray body = {};                           // POST only
    QByteArray contentType = {};                    // of the body
    QUrl referrer = {};                             // the page a click or form came from
    bool carriesPassword = false;                   // a form with a filled-in password field
    bool carriesEnteredText = false;                // a form with a field whose value was written (the account name)
};

// Overwrites a form body's bytes where they lie, then lets the body go. The
// request's copies and the network stack's upload buffer share those bytes,
// so a password in them is gone from all of them; call it only once nothing
// reads the body any more (the load is over, or was never started).
inline void wipeBody(PageRequest& request)
{
    if (!request.body.isEmpty())
        explicit_bzero(const_cast<char*>(request.body.constData()), size_t(request.body.size()));
    request.body = QByteArray();
}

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
