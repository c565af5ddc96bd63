#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

namespace browser {

// Names of the encodings the engine decodes and encodes with.
inline constexpr char Utf8Encoding[] = "UTF-8";
inline constexpr char GbkEncoding[] = "GBK";
inline constexpr char Gb18030Encoding[] = "GB18030";

// The encoding a charset label stands for, as browsers read labels:
// gb2312, gbk, x-gbk and cp936 all mean GBK (read with the GB18030 decoder,
// since pages labelled gb2312 use GBK characters), ISO-8859-1 and ASCII
// mean windows-1252. An empty result means the label names no encoding.
QByteArray encodingForLabel(QByteArrayView label);

// A decoder for an encoding returned by encodingForLabel.
QStringDecoder decoderFor(const QByteArray& encoding);

// Encodes text in the encoding the way browsers encode form data: a
// character the encoding cannot hold becomes the decimal character
// reference "&#N;" instead of a question mark.
QByteArray encodeWithCharacterReferences(const QString& text, const QByteArray& encoding);

}  // namespace browser
