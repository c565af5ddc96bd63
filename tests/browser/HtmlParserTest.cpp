/*
 * Checks that parseHtml reports the first resource limit a page exceeds, and that it still builds
 * no more elements than allowed. Each parameterized case parses its markup into a fresh document
 * under small limits and compares the returned ParseStop. Other tests check the log wording
 * describe gives for default limits, that html, head and body exist for any input including empty,
 * and that text already decoded ignores its meta charset.
 */
#include "ParsedPage.h"

#include "browser/HtmlParser.h"

#include <gtest/gtest.h>

using testing_support::ParsedPage;

namespace {

QByteArray times(const char* html, int count)
{
    // For example, times("<div>", 3) gives "<div><div><div>".
    return QByteArray(html).repeated(count);
}

// A tag with that many attributes, all named differently.
QByteArray tagWithAttributes(int count)
{
    // Each name is a0, a1 and so on, so none repeats. That matters because the repeated-attribute
    // case expects no stop.
    QByteArray tag = "<a";
    for (int i = 0; i < count; ++i)
        tag += " a" + QByteArray::number(i);
    return tag + ">";
}

// Limits small enough to reach with short pages.
browser::ParseLimits smallLimits()
{
    // Each limit is far below the default, so a few kilobytes of markup reach it.
    browser::ParseLimits limits;
    limits.maxDepth = 100;
    limits.maxElements = 1000;
    limits.maxAttributes = 2000;
    limits.maxAttributesPerTag = 43;
    limits.maxTextRuns = 3000;
    limits.maxErrorCost = 20000;
    return limits;
}

struct LimitCase {
    const char* what;
    QByteArray html;
    browser::ParseStop stop;
};

// gtest prints a failing case by its description rather than dumping the QByteArray bytes.
void PrintTo(const LimitCase& c, std::ostream* os)
{
    *os << c.what;
}

class ParseLimit : public ::testing::TestWithParam<LimitCase> {};

// Each limit is counted on what the parser really builds or does, whatever
// shape the markup has: nothing is estimated from the source.
TEST_P(ParseLimit, StopsThePageAtTheFirstLimitItExceeds)
{
    const LimitCase& c = GetParam();
    browser::HtmlDocument document(QUrl(QStringLiteral("http://forum.test/")), "UTF-8");
    // A single parse may hit several limits, but only the first one it crosses is returned.
    EXPECT_EQ(browser::parseHtml(document, c.html, smallLimits()), c.stop) << c.what;
    // 1003 is maxElements of 1000 plus the html, head and body elements the parser always adds.
    EXPECT_LE(document.elements().size(), 1003u) << "no more than the limit and html, head, body";
}

// Depth counts html and body as well. So 98 divs make a depth of 100, equal to maxDepth, and 99
// divs go past it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseLimit,
    ::testing::Values(
        // html and body are open around the divs.
        LimitCase{"divs nested to the limit", times("<div>", 98), browser::ParseStop::None},
        LimitCase{"divs nested past it", times("<div>", 99), browser::ParseStop::TooDeep},
        LimitCase{"closed divs", times("<div>x</div>", 900), browser::ParseStop::None},
        LimitCase{"markup after a comment closed by --!>", "<!-- a --!>" + times("<div>", 200),
                  browser::ParseStop::TooDeep},
        LimitCase{"divs between forms closing around them", times("<form><div></form>", 200),
                  browser::ParseStop::TooDeep},
        LimitCase{"one element too many", times("<a href=x>y</a>", 998), browser::ParseStop::TooManyElements},
        LimitCase{"end tags build nothing", times("</p>", 20000), browser::ParseStop::None},
        LimitCase{"too many attributes in all", times("<b x=1 y=2 z=3></b>", 700), browser::ParseStop::TooManyAttributes},
        LimitCase{"a tag with as many attributes as allowed", tagWithAttributes(43), browser::ParseStop::None},
        LimitCase{"a tag with one attribute too many", tagWithAttributes(44),
                  browser::ParseStop::TooManyAttributesInOneTag},
        LimitCase{"a tag with the same attribute repeated", "<a" + times(" x=1", 500) + ">", browser::ParseStop::None},
        LimitCase{"text split by character references", "<p>" + times("&amp;x", 3000),
                  browser::ParseStop::TooManyTextRuns},
        LimitCase{"end tags matching nothing while elements are open", times("<b>", 90) + times("</i>", 1000),
                  browser::ParseStop::TooManyParseErrors},
        LimitCase{"an ordinary page", "<html><head><title>t</title></head><body><table><tr><td>a</td></tr></table>"
                                      "<form><input name=u></form></body></html>",
                  browser::ParseStop::None}));

TEST(ParseLimits, DescribeTheLimitForTheLog)
{
    // A default-constructed ParseLimits is passed, so the numbers shown are the defaults, not
    // smallLimits.
    EXPECT_EQ(browser::describe(browser::ParseStop::TooManyElements, browser::ParseLimits()),
              QStringLiteral("more than 50000 elements"));
    EXPECT_EQ(browser::describe(browser::ParseStop::TooManyAttributesInOneTag, browser::ParseLimits()),
              QStringLiteral("more than 351 attributes in one tag"));
}

TEST(ParsedDocument, AlwaysHasHtmlHeadAndBody)
{
    // The list includes empty input and input with only stray end tags. Both must still produce
    // the three base elements.
    for (const char* html : {"", "text", "<title>t</title>", "<p>x</p>", "</p></p>"}) {
        ParsedPage page(QString::fromUtf8(html));
        browser::ElementCollection& all = page.document->all();
        ASSERT_GE(all.length(), 3) << html;
        EXPECT_EQ(all.item(0).tagName(), QStringLiteral("HTML")) << html;
        EXPECT_EQ(all.item(1).tagName(), QStringLiteral("HEAD")) << html;
        EXPECT_NO_THROW(page.document->body()) << html;
    }
}

TEST(ParsedDocument, IgnoresTheMetaCharsetOfTextAlreadyDecoded)
{
    // ParsedPage hands the parser text that is already decoded, so gbk must not decode these
    // characters a second time.
    ParsedPage page(QStringLiteral("<meta charset=gbk><p>欢迎回来 测试会员</p>"));
    EXPECT_EQ(page.document->body().innerText(), QStringLiteral("欢迎回来 测试会员"));
}

}  // namespace
