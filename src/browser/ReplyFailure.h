#pragma once

#include "platform/Expected.h"

#include <QString>

class QNetworkReply;

namespace browser {

// Whether a finished reply is a whole answer, or why not. An HTTP error
// status (404, 500, ...) is an answer: Qt flags it as an error, but the
// body is the server's page. Any other error is a failure whatever status
// came first: a connection reset in the middle of the body, a body that
// does not decompress (Qt's guard against decompression bombs), a timeout.
// Shared by the engine and the maker fetch.
platform::Expected<void, QString> wholeAnswer(const QNetworkReply& reply);

}  // namespace browser
