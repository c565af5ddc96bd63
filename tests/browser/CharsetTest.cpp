#include "browser/Charset.h"
#include "browser/HtmlDecoding.h"
#include "browser/MetaCharsetPrescan.h"

#include <gtest/gtest.h>

using browser::decodeHtml;

namespace {

struct DecodeCase {
    const char* what;
    QByteArray body;
    QByteArray contentType;
    QString expectedText;  // must appear in the decoded page
    QByteArray expectedEncoding;
};

void PrintTo(const DecodeCase& c, std::ostream* os)
{
    *os << c.what;
}

class DecodeHtml : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeHtml, PicksTheEncodingABrowserWouldAndDecodesThePage)
{
    const DecodeCase& c = GetParam();
    const browser::DecodedHtml decoded = decodeHtml(c.body, c.contentType);
    EXPECT_EQ(decoded.encoding, c.expectedEncoding);
    EXPECT_TRUE(decoded.text.contains(c.expectedText)) << decoded.text.toStdString();
}

const QByteArray gbkCeshi = QByteArray::fromHex("b2e2cad4");  // 测试
const QByteArray gbkOnly = QByteArray::fromHex("8140");       // 丂, in GBK but not in GB2312
const QByteArray big5Ceshi = QByteArray::fromHex("b4fab8d5");  // 測試
const QByteArray utf8Ceshi = QStringLiteral("测试").toUtf8();

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeHtml,
    ::testing::Values(
        DecodeCase{"charset in the header", "<p>" + gbkCeshi, "text/html; charset=GBK", QStringLiteral("测试"), "GBK"},
        DecodeCase{"quoted header charset", "<p>" + gbkCeshi, "text/html;charset=\"gbk\"", QStringLiteral("测试"), "GBK"},
        DecodeCase{"gb2312 label reads GBK characters",
                   "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\"><p>" + gbkOnly,
                   "text/html", QStringLiteral("丂"), "GBK"},
        DecodeCase{"meta charset", "<html><head><meta charset=\"x-gbk\"></head><p>" + gbkCeshi, "",
                   QStringLiteral("测试"), "GBK"},
        DecodeCase{"header beats meta", "<meta charset=\"utf-8\"><p>" + gbkCeshi, "text/html; charset=gbk",
                   QStringLiteral("测试"), "GBK"},
        DecodeCase{"byte order mark beats header", "\xEF\xBB\xBF<p>" + utf8Ceshi, "text/html; charset=gbk",
                   QStringLiteral("<p>测试"), "UTF-8"},
        DecodeCase{"UTF-16 byte order mark", QByteArray("\xFF\xFE<\0p\0>\0\x4B\x6D", 10), "", QStringLiteral("<p>测"),
                   "UTF-16LE"},
        DecodeCase{"Big5 page", "<p>" + big5Ceshi, "text/html; charset=big5", QStringLiteral("測試"), "Big5"},
        DecodeCase{"no declaration, valid UTF-8", "<p>" + utf8Ceshi, "text/html", QStringLiteral("测试"), "UTF-8"},
        DecodeCase{"no declaration, not UTF-8", "<p>" + gbkCeshi, "text/html", QStringLiteral("测试"), "GB18030"},
        DecodeCase{"unknown header label falls through to meta", "<meta charset=gbk><p>" + gbkCeshi,
                   "text/html; charset=no-such-thing", QStringLiteral("测试"), "GBK"},
        DecodeCase{"meta inside a comment is not read", "<!-- <meta charset=big5> --><p>" + utf8Ceshi, "",
                   QStringLiteral("测试"), "UTF-8"},
        DecodeCase{"meta beyond the first 1024 bytes is not read",
                   "<p>" + QByteArray(1100, 'x') + "<meta charset=big5>" + gbkCeshi, "", QStringLiteral("测试"),
                   "GB18030"},
        DecodeCase{"http-equiv content without the pragma is ignored", "<meta content=\"charset=big5\"><p>" + utf8Ceshi,
                   "", QStringLiteral("测试"), "UTF-8"},
        DecodeCase{"a '>' in a quoted attribute does not end the tag",
                   "<div title=\"a>b <meta charset=big5>\"></div><meta charset=gbk><p>" + gbkCeshi, "",
                   QStringLiteral("测试"), "GBK"},
        DecodeCase{"UTF-16 declared in meta means UTF-8", "<meta charset=utf-16><p>" + utf8Ceshi, "",
                   QStringLiteral("测试"), "UTF-8"},
        // Converter names the web does not use fall back like unknown labels:
        // in UTF-7, "+ADw-script+AD4-" would be a <script> tag.
        DecodeCase{"UTF-7 in the header is no label", "<p>+ADw-script+AD4-", "text/html; charset=utf-7",
                   QStringLiteral("+ADw-script+AD4-"), "UTF-8"},
        DecodeCase{"UTF-7 in meta is no label", "<meta charset=utf-7><p>+ADw-script+AD4-", "",
                   QStringLiteral("+ADw-script+AD4-"), "UTF-8"}));

TEST(EncodingLabels, MapEveryGbkAliasToGbkAndLatinOneToWindows1252)
{
    for (const char* label : {"gb2312", "GBK", " x-gbk ", "cp936", "GB_2312-80", "chinese"})
        EXPECT_EQ(browser::encodingForLabel(label), "GBK") << label;
    EXPECT_EQ(browser::encodingForLabel("iso-8859-1"), "windows-1252");
    EXPECT_EQ(browser::encodingForLabel("UTF8"), "UTF-8");
    EXPECT_EQ(browser::encodingForLabel("no-such-charset"), "");
    EXPECT_EQ(browser::encodingForLabel("windows-1251"), "windows-1251");
    EXPECT_EQ(browser::encodingForLabel("shift_jis"), "Shift_JIS");
    for (const char* notWeb : {"utf-7", "UTF7", "utf-32", "scsu", "bocu-1", "ibm-1047", "cesu-8"})
        EXPECT_EQ(browser::encodingForLabel(notWeb), "") << notWeb;
    EXPECT_EQ(browser::encodingForLabel(""), "");
}

TEST(ContentTypeCharset, IsFoundQuotedOrNotAndAbsentWhenNotGiven)
{
    EXPECT_EQ(browser::charsetFromContentType("text/html; charset=gbk"), "gbk");
    EXPECT_EQ(browser::charsetFromContentType("text/html;Charset = 'GB2312'"), "GB2312");
    EXPECT_EQ(browser::charsetFromContentType("text/html; charset=utf-8; foo=bar"), "utf-8");
    EXPECT_EQ(browser::charsetFromContentType("text/html"), "");
    EXPECT_EQ(browser::charsetFromContentType("text/html; charset="), "");
}

TEST(EncodeWithCharacterReferences, WritesWhatTheEncodingCannotHoldAsDecimalReferences)
{
    EXPECT_EQ(browser::encodeWithCharacterReferences(QStringLiteral("测试ab"), "GBK"), gbkCeshi + "ab");
    // An emoji (outside the BMP) and a Korean syllable are not in GBK.
    EXPECT_EQ(browser::encodeWithCharacterReferences(QStringLiteral("测😀한试"), "GBK"),
              QByteArray::fromHex("b2e2") + "&#128512;&#54620;" + QByteArray::fromHex("cad4"));
    EXPECT_EQ(browser::encodeWithCharacterReferences(QStringLiteral("测😀"), "UTF-8"), QStringLiteral("测😀").toUtf8());
    EXPECT_EQ(browser::encodeWithCharacterReferences(QStringLiteral("é测"), "windows-1252"), "\xE9&#27979;");
}

}  // namespace
