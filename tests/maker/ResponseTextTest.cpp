/*
 * Checks that decodeResponseText reads a response body in the charset that the Content-Type header
 * names, and falls back to UTF-8 when the header names none or names one the codec lookup does not
 * know. Each case pairs a header and body bytes with the text expected. The non-UTF-8 bodies are
 * built with QStringEncoder for the same charset, so the decoder must undo exactly that encoding
 * to get the sample back.
 */
#include "maker/ResponseText.h"

#include <gtest/gtest.h>

#include <QStringEncoder>

namespace {

QByteArray encoded(const char* charset, const QString& text)
{
    QStringEncoder encoder(charset);
    return encoder.encode(text);
}

struct DecodeCase {
    const char* name;
    QByteArray contentType;
    QByteArray body;
    QString expected;
};

class DecodeResponseText : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeResponseText, ReadsTheBodyInTheNamedCharset)
{
    const DecodeCase& c = GetParam();
    EXPECT_EQ(maker::decodeResponseText(c.body, c.contentType), c.expected);
}

// Mixes CJK and ASCII so that reading the bytes in the wrong charset changes the text instead of
// passing by chance.
const QString Chinese = QStringLiteral("版本 1.0 挂机");

// Besides charset selection, the cases fix that the parameter name is matched without regard to
// case and may be quoted, that a leading byte order mark is dropped, and that blanks and CR/LF are
// kept as they are.
INSTANTIATE_TEST_SUITE_P(
    Charsets, DecodeResponseText,
    testing::Values(
        DecodeCase{"NoContentTypeIsUtf8", "", Chinese.toUtf8(), Chinese},
        DecodeCase{"NoCharsetIsUtf8", "text/plain", Chinese.toUtf8(), Chinese},
        DecodeCase{"Gbk", "text/plain; charset=gbk", encoded("GBK", Chinese), Chinese},
        DecodeCase{"QuotedUpperCaseParameter", "text/html;Charset=\"GB18030\"", encoded("GB18030", Chinese), Chinese},
        DecodeCase{"CharsetAfterAnotherParameter", "text/plain; format=flowed; charset=ISO-8859-1", "caf\xe9",
                   QStringLiteral("café")},
        DecodeCase{"UnknownCharsetFallsBackToUtf8", "text/plain; charset=x-no-such-charset", Chinese.toUtf8(), Chinese},
        DecodeCase{"ByteOrderMarkIsNotText", "text/plain", "\xef\xbb\xbf" "1.0", QStringLiteral("1.0")},
        DecodeCase{"LineEndsAndBlanksStay", "text/plain", " 1.0\r\n", QStringLiteral(" 1.0\r\n")},
        DecodeCase{"EmptyBody", "text/plain; charset=utf-8", "", QString()}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

}  // namespace
