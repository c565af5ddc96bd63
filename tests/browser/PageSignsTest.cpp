// A page read for its signs in one pass shows what its document shows: the
// same body text, links and password input, whatever shape the page has.
#include "browser/PageBuilder.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct SignsCase {
    const char* name;
    QByteArray page;
    std::optional<QString> text;  // the body text both ways
    QStringList links = {};
    bool passwordInput = false;
};

void PrintTo(const SignsCase& given, std::ostream* out)
{
    *out << given.name;
}

const QString Page = QStringLiteral("http://forum.test/bbs/index.php");

browser::BuiltPage built(const QByteArray& html, browser::PageKeep keep)
{
    browser::PageResponse response;
    response.url = QUrl(Page);
    response.status = 200;
    response.contentType = QByteArrayLiteral("text/html; charset=utf-8");
    response.body = html;
    return browser::buildPage(response, keep);
}

const SignsCase SignsCases[] = {
    {"CellsAndRows", "<table><tr><td>a<td>b<tr><th>c</table>", QStringLiteral("a\tb\nc")},
    {"AHiddenCellTakesNoTab", "<table><tr><td>a<td hidden>b<td>c</table>", QStringLiteral("a\tc")},
    {"TextBetweenCellsComesBeforeTheTab", "<table><tr><td>a</td>x<td>b</table>", QStringLiteral("ax\tb")},
    {"NestedTables", "<table><tr><td><table><tr><td>a<td>b</table><td>c<tr><td>d</table>",
     QStringLiteral("a\tb\n\tc\nd")},
    {"PreLosesOneLeadingLineBreak", "<pre>\n\nkeep  spaces</pre>", QStringLiteral("\nkeep  spaces")},
    {"HiddenByStyleAndScript", "<p style=\"Display : none\">gone</p><script>x=1</script><p>shown</p>",
     QStringLiteral("shown")},
    {"AHiddenBodyShowsItsTextAsItStands", "<body hidden><p>a</p>  <b>b</b></body>", QStringLiteral("a  b")},
    {"AFramesetHasNoBody", "<html><frameset><frame src=a.php></frameset></html>", std::nullopt},
    {"AnEmptyPageHasAnEmptyBody", "", QString()},
    // Text after the page's html closed opens a second html with a body of its own.
    {"TextAfterASelfClosedHtml", "<html/>after", QStringLiteral("after")},
    // What follows the end of the page stays in html, outside the body.
    {"TextAfterTheEndOfThePage", "<p>in</p></body></html><p>out</p>", QStringLiteral("in")},
    {"LinksResolveAgainstTheBase",
     "<base href=\"/other/\"><a href=\" a\tb.php \">l</a><area href=x><a name=top>no link</a><link href=y.css>",
     QStringLiteral("lno link"),
     {QStringLiteral("http://forum.test/other/ab.php"), QStringLiteral("http://forum.test/other/x")}},
    {"APasswordInputOfAnyCase", "<form><input type=\" PassWord \"></form>", QString(), {}, true},
};

class PageSignsTest : public ::testing::TestWithParam<SignsCase> {};

}  // namespace

TEST_P(PageSignsTest, ReadInOnePassAsTheDocumentShowsThem)
{
    const SignsCase& given = GetParam();
    const browser::BuiltPage document = built(given.page, browser::PageKeep::Document);
    const browser::BuiltPage read = built(given.page, browser::PageKeep::SignsOnly);

    ASSERT_TRUE(document.document);
    EXPECT_FALSE(read.document) << "a page read for its signs keeps no document";
    for (const browser::BuiltPage* page : {&document, &read}) {
        SCOPED_TRACE(page == &read ? "read for its signs" : "kept as a document");
        EXPECT_EQ(page->signs->bodyText, given.text);
        EXPECT_EQ(page->signs->links, given.links);
        EXPECT_EQ(page->signs->hasPasswordInput, given.passwordInput);
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, PageSignsTest, ::testing::ValuesIn(SignsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Both ways stop at the same limit, and a stopped page is an empty one.
TEST(PageSignsLimits, ReadingStopsWhereBuildingStops)
{
    browser::PageResponse response;
    response.url = QUrl(Page);
    response.status = 200;
    response.body = QByteArray("<p>a</p>").repeated(20);
    for (const int elements : {10, 21, 22, 23, 40}) {
        browser::ParseLimits limits;
        limits.maxElements = elements;
        const browser::BuiltPage document = browser::buildPage(response, browser::PageKeep::Document, limits);
        const browser::BuiltPage read = browser::buildPage(response, browser::PageKeep::SignsOnly, limits);
        EXPECT_EQ(read.stop, document.stop) << elements << " elements";
        EXPECT_EQ(read.signs->bodyText, document.signs->bodyText) << elements << " elements";
    }
}
