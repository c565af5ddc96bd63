/*
 * Turns web bytes into text and back. charsetFromContentType pulls the raw label out of a header
 * or meta value, encodingForLabel maps that label through the fixed label table to one canonical
 * encoding name, and decoderFor builds the converter for that name; decodeByContentType chains the
 * three, falling back to UTF-8. encodeWithCharacterReferences goes the other way for form data.
 * The read-only table is the only state, and labels are matched trimmed and lower-cased, so the
 * table must hold lower-case labels only.
 */
#include "browser/Charset.h"

#include "browser/HtmlWhitespace.h"

#include <QHash>
#include <QStringEncoder>

#include <array>

namespace browser {

namespace {

// One canonical encoding name, which is what callers get back and what decoderFor is given,
// together with every label that stands for it.
struct LabelFamily {
    const char* encoding;
    std::initializer_list<const char*> labels;
};

// The web's encodings and their labels. Converter names outside this table
// (utf-7, utf-32, scsu, ...) are refused: a page or a form must not be able to
// pick an encoding in which "+ADw-" is a '<' or a password gets mangled.
const std::array<LabelFamily, 37> labelFamilies{{
    {Utf8Encoding, {"utf-8", "utf8", "unicode-1-1-utf-8", "unicode11utf8", "unicode20utf8", "x-unicode20utf8"}},
    {GbkEncoding, {"gbk", "gb2312", "x-gbk", "cp936", "ms936", "windows-936", "chinese", "csgb2312",
                   "csiso58gb231280", "gb_2312", "gb_2312-80", "iso-ir-58"}},
    {Gb18030Encoding, {"gb18030"}},
    {"Big5", {"big5", "big5-hkscs", "cn-big5", "csbig5", "x-x-big5"}},
    {"windows-1252", {"windows-1252", "cp1252", "x-cp1252", "iso-8859-1", "iso8859-1", "iso88591", "iso_8859-1",
                      "iso_8859-1:1987", "latin1", "l1", "ascii", "us-ascii", "ansi_x3.4-1968", "cp819", "ibm819",
                      "iso-ir-100", "csisolatin1"}},
    {"UTF-16LE", {"utf-16", "utf-16le", "unicode", "ucs-2", "csunicode", "iso-10646-ucs-2", "unicodefeff"}},
    {"UTF-16BE", {"utf-16be", "unicodefffe"}},
    {"IBM866", {"ibm866", "866", "cp866", "csibm866"}},
    {"ISO-8859-2", {"iso-8859-2", "iso8859-2", "iso88592", "iso_8859-2", "iso_8859-2:1987", "latin2", "l2",
                    "csisolatin2", "iso-ir-101"}},
    {"ISO-8859-3", {"iso-8859-3", "iso8859-3", "iso88593", "iso_8859-3", "iso_8859-3:1988", "latin3", "l3",
                    "csisolatin3", "iso-ir-109"}},
    {"ISO-8859-4", {"iso-8859-4", "iso8859-4", "iso88594", "iso_8859-4", "iso_8859-4:1988", "latin4", "l4",
                    "csisolatin4", "iso-ir-110"}},
    {"ISO-8859-5", {"iso-8859-5", "iso8859-5", "iso88595", "iso_8859-5", "iso_8859-5:1988", "cyrillic",
                    "csisolatincyrillic", "iso-ir-144"}},
    {"ISO-8859-6", {"iso-8859-6", "iso8859-6", "iso88596", "iso_8859-6", "iso_8859-6:1987", "arabic",
                    "asmo-708", "csiso88596e", "csiso88596i", "csisolatinarabic", "ecma-114", "iso-8859-6-e",
                    "iso-8859-6-i", "iso-ir-127"}},
    {"ISO-8859-7", {"iso-8859-7", "iso8859-7", "iso88597", "iso_8859-7", "iso_8859-7:1987", "greek", "greek8",
                    "csisolatingreek", "ecma-118", "elot_928", "iso-ir-126", "sun_eu_greek"}},
    {"ISO-8859-8", {"iso-8859-8", "iso8859-8", "iso88598", "iso_8859-8", "iso_8859-8:1988", "hebrew",
                    "csiso88598e", "csisolatinhebrew", "iso-8859-8-e", "iso-ir-138", "visual", "iso-8859-8-i",
                    "csiso88598i", "logical"}},
    {"ISO-8859-10", {"iso-8859-10", "iso8859-10", "iso885910", "latin6", "l6", "csisolatin6", "iso-ir-157"}},
    {"ISO-8859-13", {"iso-8859-13", "iso8859-13", "iso885913"}},
    {"ISO-8859-14", {"iso-8859-14", "iso8859-14", "iso885914"}},
    {"ISO-8859-15", {"iso-8859-15", "iso8859-15", "iso885915", "iso_8859-15", "latin-9", "csisolatin9"}},
    {"ISO-8859-16", {"iso-8859-16"}},
    {"KOI8-R", {"koi8-r", "koi8_r", "koi8", "koi", "cskoi8r"}},
    {"KOI8-U", {"koi8-u", "koi8-ru"}},
    {"macintosh", {"macintosh", "mac", "x-mac-roman", "csmacintosh"}},
    {"windows-874", {"windows-874", "dos-874", "iso-8859-11", "iso8859-11", "iso885911", "tis-620"}},
    {"windows-1250", {"windows-1250", "cp1250", "x-cp1250"}},
    {"windows-1251", {"windows-1251", "cp1251", "x-cp1251"}},
    {"windows-1253", {"windows-1253", "cp1253", "x-cp1253"}},
    {"windows-1254", {"windows-1254", "cp1254", "x-cp1254", "iso-8859-9", "iso8859-9", "iso88599", "iso_8859-9",
                      "iso_8859-9:1989", "latin5", "l5", "csisolatin5", "iso-ir-148"}},
    {"windows-1255", {"windows-1255", "cp1255", "x-cp1255"}},
    {"windows-1256", {"windows-1256", "cp1256", "x-cp1256"}},
    {"windows-1257", {"windows-1257", "cp1257", "x-cp1257"}},
    {"windows-1258", {"windows-1258", "cp1258", "x-cp1258"}},
    {"x-mac-cyrillic", {"x-mac-cyrillic", "x-mac-ukrainian"}},
    {"EUC-JP", {"euc-jp", "cseucpkdfmtjapanese", "x-euc-jp"}},
    {"ISO-2022-JP", {"iso-2022-jp", "csiso2022jp"}},
    {"Shift_JIS", {"shift_jis", "shift-jis", "sjis", "ms932", "ms_kanji", "windows-31j", "x-sjis", "csshiftjis"}},
    {"EUC-KR", {"euc-kr", "cseuckr", "csksc56011987", "iso-ir-149", "korean", "ks_c_5601-1987", "ks_c_5601-1989",
                "ksc5601", "ksc_5601", "windows-949"}},
}};

}  // namespace

// Searches a lower-cased copy so that "Charset" or "CHARSET" match, but slices the answer out of
// the original, so the label keeps its case; the offsets agree because byte-wise lower-casing
// keeps the length. Example: "text/html; Charset = \"GBK\"" gives GBK.
QByteArray charsetFromContentType(QByteArrayView contentType)
{
    const QByteArray lower = contentType.toByteArray().toLower();
    qsizetype pos = 0;
    while ((pos = lower.indexOf("charset", pos)) >= 0) {
        // Skips the seven letters of "charset".
        pos += 7;
        while (pos < lower.size() && isHtmlSpace(lower[pos]))
            ++pos;
        // Not a parameter, e.g. the "charset" in "x-charsetfoo; charset=utf-8": the search resumes
        // after it and finds the real one.
        if (pos >= lower.size() || lower[pos] != '=')
            continue;
        ++pos;
        while (pos < lower.size() && isHtmlSpace(lower[pos]))
            ++pos;
        // "charset=" with nothing after it names no charset.
        if (pos >= lower.size())
            return {};
        // A quoted value ends at the next quote of the same kind; an unclosed quote gives empty
        // rather than the rest of the value.
        if (lower[pos] == '"' || lower[pos] == '\'') {
            const qsizetype end = lower.indexOf(lower[pos], pos + 1);
            if (end < 0)
                return {};
            return contentType.sliced(pos + 1, end - pos - 1).toByteArray();
        }
        // An unquoted value stops at whitespace or ';', so "charset=gbk; x=1" gives "gbk".
        qsizetype end = pos;
        while (end < lower.size() && !isHtmlSpace(lower[end]) && lower[end] != ';')
            ++end;
        return contentType.sliced(pos, end - pos).toByteArray();
    }
    // No "charset" followed by '=' anywhere.
    return {};
}

// Scans the table in order and stops at the first label that matches. Example: "  GB2312 " becomes
// the key "gb2312", which is in the GBK family; the GB18030 decoder is valid, so the result is
// "GBK". A key found in no family, such as "utf-7", gives empty without the converter library ever
// being asked.
QByteArray encodingForLabel(QByteArrayView label)
{
    const QByteArray key = label.trimmed().toByteArray().toLower();
    // Empty or whitespace-only labels name nothing.
    if (key.isEmpty())
        return {};
    for (const LabelFamily& family : labelFamilies) {
        for (const char* known : family.labels) {
            if (key == known)
                // A web encoding the converter library lacks counts as unknown too.
                return decoderFor(family.encoding).isValid() ? QByteArray(family.encoding) : QByteArray();
        }
    }
    return {};
}

// GBK is read with the GB18030 decoder. Every other name goes to QStringDecoder unchanged, and an
// unknown one yields an invalid decoder, which encodingForLabel checks.
QStringDecoder decoderFor(const QByteArray& encoding)
{
    if (encoding == GbkEncoding)
        return QStringDecoder(Gb18030Encoding);
    return QStringDecoder(encoding.constData());
}

// Example: "text/html; charset=latin1" decodes as windows-1252; "charset=utf-7", or no charset at
// all, decodes as UTF-8.
QString decodeByContentType(const QByteArray& body, const QByteArray& contentType)
{
    const QByteArray encoding = encodingForLabel(charsetFromContentType(contentType));
    QStringDecoder decoder = encoding.isEmpty() ? QStringDecoder(QStringDecoder::Utf8) : decoderFor(encoding);
    return decoder.decode(body);
}

// The whole text goes through one encoder first, and most text ends there. An encoding the
// converter does not know, an empty name among them, gives UTF-8 bytes instead.
QByteArray encodeWithCharacterReferences(const QString& text, const QByteArray& encoding)
{
    QStringEncoder encoder(encoding.constData());
    if (!encoder.isValid())
        return text.toUtf8();
    QByteArray whole = encoder.encode(text);
    if (!encoder.hasError())
        return whole;

    // Some character did not fit. The error flag never resets, so find the
    // ones that do not fit by a round trip instead: one encoder and one
    // decoder take every distinct code point in turn, and a code point that
    // does not come back unchanged is written as a character reference.
    // Opening a converter per character would cost a microsecond each.
    // Each code point is tried once.
    QStringEncoder probe(encoding.constData());
    // Decodes with decoderFor, so a GBK probe comes back through the GB18030 decoder, the same one
    // pages are read with.
    QStringDecoder back = decoderFor(encoding);
    // Caches the round-trip answer per code point, so a repeated character costs one hash lookup.
    QHash<char32_t, bool> fits;
    QString fitting;
    fitting.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        // A high surrogate with a unit after it is taken as a pair; one at the very end stands
        // alone.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QStringView codePoint = QStringView(text).mid(i, length);
        const char32_t value = length == 2 ? QChar::surrogateToUcs4(codePoint[0], codePoint[1])
                                           : char32_t(codePoint[0].unicode());
        auto known = fits.constFind(value);
        if (known == fits.cend())
            known = fits.insert(value, QString(back.decode(probe.encode(codePoint))) == codePoint);
        if (*known)
            fitting += codePoint;
        else
            fitting += QLatin1String("&#") + QString::number(quint32(value)) + QLatin1Char(';');
        // Steps over one or two UTF-16 units.
        i += length;
    }
    // Encoded in one go, so that stateful encodings switch modes correctly
    // around the references.
    QStringEncoder final(encoding.constData());
    // The references are plain text here and are encoded along with the characters around them.
    return final.encode(fitting);
}

}  // namespace browser
