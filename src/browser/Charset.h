#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

// How bytes from the web become text: the charset a Content-Type names, the
// encoding a label stands for, and the decoder for it. The engine and the
// maker fetch both read charsets this way.
namespace browser {

// Names of the encodings the engine decodes and encodes with.
inline constexpr char Utf8Encoding[] = "UTF-8";
inline constexpr char GbkEncoding[] = "GBK";
inline constexpr char Gb18030Encoding[] = "GB18030";

// The charset named in a Content-Type value or a meta content attribute
// ("text/html; charset=gbk", quoted or not). Empty when none is.
QByteArray charsetFromContentType(QByteArrayView contentType);

// The encoding a charset label stands for, as browsers read labels. Only the
// web's own labels count: gb2312, gbk, x-gbk and cp936 all mean GBK (read
// with the GB18030 decoder, since pages labelled gb2312 use GBK characters),
// ISO-8859-1 and ASCII mean windows-1252. Any other name (utf-7, a converter
// name the web does not use) names no encoding: the result is empty, and
// the caller falls back as for an unknown label.
QByteArray encodingForLabel(QByteArrayView label);

// A decoder for an encoding returned by encodingForLabel.
QStringDecoder decoderFor(const QByteArray& encoding);

// A response body decoded by the charset its Content-Type names; UTF-8 when
// it names none the web knows. A leading byte order mark is dropped.
QString decodeByContentType(const QByteArray& body, const QByteArray& contentType);

// Encodes text in the encoding the way browsers encode form data: a
// character the encoding cannot hold becomes the decimal character
// reference "&#N;" instead of a question mark.
QByteArray encodeWithCharacterReferences(const QString& text, const QByteArray& encoding);

}  // namespace browser
