/*
 * Turns a page's raw bytes into text by choosing one encoding from the strongest clue present and
 * decoding with it. sniffEncoding makes the choice and reports how many leading bytes to drop, and
 * decodeHtml then decodes the rest.
 */
#include "browser/HtmlDecoding.h"

#include "browser/Charset.h"
#include "browser/MetaCharsetPrescan.h"

namespace browser {

namespace {

struct ByteOrderMark {
    QByteArrayView bytes;
    const char* encoding;
};

// skip is set on every path: the length of a matched byte order mark, else 0. This keeps the mark
// itself out of the decoded text.
QByteArray sniffEncoding(const QByteArray& body, const QByteArray& contentType, qsizetype& skip)
{
    static const ByteOrderMark marks[] = {
        {"\xEF\xBB\xBF", Utf8Encoding},
        {"\xFE\xFF", "UTF-16BE"},
        {"\xFF\xFE", "UTF-16LE"},
    };
    for (const ByteOrderMark& mark : marks) {
        if (body.startsWith(mark.bytes)) {
            skip = mark.bytes.size();
            return mark.encoding;
        }
    }
    skip = 0;
    if (const QByteArray fromHeader = encodingForLabel(charsetFromContentType(contentType)); !fromHeader.isEmpty())
        return fromHeader;
    if (QByteArray fromMeta = encodingForLabel(prescanMetaCharset(body)); !fromMeta.isEmpty()) {
        // A page that could be read far enough to find its <meta> is not UTF-16.
        return fromMeta.startsWith("UTF-16") ? QByteArray(Utf8Encoding) : fromMeta;
    }
    // With no other clue, bytes that are valid UTF-8 are read as UTF-8, and anything else falls
    // back to GB18030; an empty body counts as valid UTF-8.
    return QByteArrayView(body).isValidUtf8() ? QByteArray(Utf8Encoding) : QByteArray(Gb18030Encoding);
}

}  // namespace

DecodedHtml decodeHtml(const QByteArray& body, const QByteArray& contentType)
{
    qsizetype skip = 0;
    DecodedHtml decoded;
    decoded.encoding = sniffEncoding(body, contentType, skip);
    QStringDecoder decoder = decoderFor(decoded.encoding);
    decoded.text = decoder.decode(QByteArrayView(body).sliced(skip));
    return decoded;
}

}  // namespace browser
