/*
 * Serialises a form's entry list into the three form encodings. Every name and value first passes
 * through encoded: each lone CR, lone LF and CRLF becomes CRLF, and the text is encoded in the
 * target charset, with character references for what it cannot hold. The urlencoded form then
 * percent-encodes those bytes. Multipart escapes only the names for their header and leaves values
 * raw, and text/plain writes both as they are.
 */
#include "browser/FormEncoding.h"

#include "browser/Charset.h"

#include <QRandomGenerator>

namespace browser {

namespace {

QString withCrLf(const QString& text)
{
    QString normalised;
    normalised.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A CR followed by LF is one break: "a\rb\nc\r\nd" becomes "a\r\nb\r\nc\r\nd".
        if (c == QLatin1Char('\r')) {
            normalised += QLatin1String("\r\n");
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            normalised += QLatin1String("\r\n");
        } else {
            normalised += c;
        }
    }
    return normalised;
}

QByteArray encoded(const QString& text, const QByteArray& encoding)
{
    return encodeWithCharacterReferences(withCrLf(text), encoding);
}

// Percent-encodes bytes with the urlencoded set: letters, digits and *-._
// stay, a space becomes '+', every other byte becomes %XX.
QByteArray percentEncoded(const QByteArray& bytes)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    QByteArray out;
    // Three bytes per input byte is the worst case, every byte as %XX.
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '*' || b == '-'
            || b == '.' || b == '_') {
            out += c;
        } else if (b == ' ') {
            out += '+';
        } else {
            out += '%';
            // High nibble, then low: byte 0xE9 becomes "%E9" and '&' (0x26) becomes "%26".
            out += hex[b >> 4];
            out += hex[b & 0x0F];
        }
    }
    return out;
}

// A name in a Content-Disposition header, escaped as browsers do.
QByteArray dispositionValue(const QByteArray& bytes)
{
    QByteArray out = bytes;
    // Escaping the quote, CR and LF keeps a name from closing the quoted value or the header line.
    out.replace("\"", "%22").replace("\r", "%0D").replace("\n", "%0A");
    return out;
}

}  // namespace

QByteArray urlEncodedFormData(const std::vector<FormEntry>& entries, const QByteArray& encoding)
{
    QByteArray out;
    for (const FormEntry& entry : entries) {
        // Pairs are joined by '&' with none leading; an empty list gives an empty body.
        if (!out.isEmpty())
            out += '&';
        out += percentEncoded(encoded(entry.name, encoding));
        out += '=';
        out += percentEncoded(encoded(entry.value, encoding));
    }
    return out;
}

EncodedForm multipartFormData(const std::vector<FormEntry>& entries, const QByteArray& encoding)
{
    // A random 64-bit number in base 36 makes a clash with the body unlikely. The same boundary is
    // used in the content type and in every delimiter.
    const QByteArray boundary = "----QuellonFormBoundary"
        + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    EncodedForm form;
    form.contentType = "multipart/form-data; boundary=" + boundary;
    for (const FormEntry& entry : entries) {
        form.body += "--" + boundary + "\r\n";
        form.body += "Content-Disposition: form-data; name=\"" + dispositionValue(encoded(entry.name, encoding)) + '"';
        // A file field sends an empty filename and no content.
        if (entry.isFile)
            form.body += "; filename=\"\"\r\nContent-Type: application/octet-stream\r\n\r\n";
        else
            form.body += "\r\n\r\n" + encoded(entry.value, encoding);
        form.body += "\r\n";
    }
    // The closing delimiter ends with "--"; it is written even for an empty list.
    form.body += "--" + boundary + "--\r\n";
    return form;
}

QByteArray plainTextFormData(const std::vector<FormEntry>& entries, const QByteArray& encoding)
{
    QByteArray out;
    for (const FormEntry& entry : entries)
        out += encoded(entry.name, encoding) + '=' + encoded(entry.value, encoding) + "\r\n";
    return out;
}

}  // namespace browser
