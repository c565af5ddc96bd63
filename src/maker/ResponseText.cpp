#include "maker/ResponseText.h"

#include "browser/CharsetLabels.h"
#include "browser/MetaCharsetPrescan.h"

#include <QStringDecoder>

namespace maker {

QString decodeResponseText(const QByteArray& body, const QByteArray& contentType)
{
    // Charset labels are read as the browser reads them (gb2312 means GBK).
    const QByteArray encoding = browser::encodingForLabel(browser::charsetFromContentType(contentType));
    QStringDecoder decoder = encoding.isEmpty() ? QStringDecoder(QStringDecoder::Utf8) : browser::decoderFor(encoding);
    return decoder.decode(body);
}

}  // namespace maker
