#pragma once

#include <QByteArray>
#include <QString>

namespace browser {

struct DecodedHtml {
    QString text;
    QByteArray encoding;  // the page's charset: form data is encoded with it
};

// Decodes a page the way browsers pick its encoding: a byte order mark, else
// the charset of the Content-Type header, else a <meta> charset in the first
// 1024 bytes, else UTF-8 when the bytes are valid UTF-8, else GB18030.
DecodedHtml decodeHtml(const QByteArray& body, const QByteArray& contentType);

}  // namespace browser
