/*
 * Maps charset labels to encoding names and encodes form text. A small table covers only the
 * labels whose browser meaning differs from the converter library's reading; any other label is
 * handed to QStringDecoder, and the decoder's own name is the answer. Characters the encoding
 * lacks become decimal character references.
 */
#include "browser/CharsetLabels.h"

#include <QStringEncoder>

#include <array>

namespace browser {

namespace {

// One canonical encoding name with the labels that stand for it.
struct LabelFamily {
    const char* encoding;
    std::initializer_list<const char*> labels;
};

// The labels whose meaning differs from what the converter library would
// make of them, or that it does not know.
const std::array<LabelFamily, 6> labelFamilies{{
    {Utf8Encoding, {"utf-8", "utf8", "unicode-1-1-utf-8", "unicode11utf8", "unicode20utf8", "x-unicode20utf8"}},
    {GbkEncoding, {"gbk", "gb2312", "x-gbk", "cp936", "ms936", "windows-936", "chinese", "csgb2312",
                   "csiso58gb231280", "gb_2312", "gb_2312-80", "iso-ir-58"}},
    {Gb18030Encoding, {"gb18030"}},
    {"Big5", {"big5", "big5-hkscs", "cn-big5", "csbig5", "x-x-big5"}},
    {"windows-1252", {"windows-1252", "cp1252", "x-cp1252", "iso-8859-1", "iso8859-1", "iso_8859-1", "latin1",
                      "l1", "ascii", "us-ascii", "ansi_x3.4-1968", "cp819", "ibm819", "iso-ir-100",
                      "x-user-defined"}},
    {"UTF-16LE", {"utf-16", "utf-16le", "unicode", "ucs-2", "csunicode", "iso-10646-ucs-2", "unicodefeff"}},
}};

}  // namespace

// Checks in order: the table, then the two UTF-16BE labels, then the converter library. Example:
// "x-user-defined" gives windows-1252 from the table; a label that none of them knows gives empty.
QByteArray encodingForLabel(QByteArrayView label)
{
    const QByteArray key = label.trimmed().toByteArray().toLower();
    if (key.isEmpty())
        return {};
    for (const LabelFamily& family : labelFamilies) {
        for (const char* known : family.labels) {
            if (key == known)
                return family.encoding;
        }
    }
    if (key == "utf-16be" || key == "unicodefffe")
        return QByteArrayLiteral("UTF-16BE");
    const QStringDecoder decoder(key.constData());
    return decoder.isValid() ? QByteArray(decoder.name()) : QByteArray();
}

QStringDecoder decoderFor(const QByteArray& encoding)
{
    if (encoding == GbkEncoding)
        return QStringDecoder(Gb18030Encoding);
    return QStringDecoder(encoding.constData());
}

// After a failure, each code point gets a fresh encoder and is encoded on its own, so a repeated
// character is tried again each time. A failing one is appended as "&#N;" bytes, e.g. U+4E2D as
// "&#20013;".
QByteArray encodeWithCharacterReferences(const QString& text, const QByteArray& encoding)
{
    QStringEncoder encoder(encoding.constData());
    if (!encoder.isValid())
        return text.toUtf8();
    QByteArray whole = encoder.encode(text);
    if (!encoder.hasError())
        return whole;

    // Some character did not fit: encode code point by code point, each with
    // a fresh encoder since the error flag does not reset, and replace the
    // ones the encoding cannot hold.
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QStringView codePoint = QStringView(text).mid(i, length);
        QStringEncoder single(encoding.constData());
        const QByteArray encoded = single.encode(codePoint);
        if (single.hasError()) {
            const char32_t value = length == 2 ? QChar::surrogateToUcs4(codePoint[0], codePoint[1])
                                               : char32_t(codePoint[0].unicode());
            bytes += "&#" + QByteArray::number(quint32(value)) + ';';
        } else {
            bytes += encoded;
        }
        i += length;
    }
    return bytes;
}

}  // namespace browser
