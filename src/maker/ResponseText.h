#pragma once

#include <QByteArray>
#include <QString>

namespace maker {

// The text of a response body, decoded by the charset its Content-Type header
// names ("text/plain; charset=gbk"). A body without a charset, or with one
// this system does not know, is read as UTF-8. A leading byte order mark is
// not part of the text.
QString decodeResponseText(const QByteArray& body, const QByteArray& contentType);

}  // namespace maker
