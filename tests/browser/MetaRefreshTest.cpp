#include "browser/MetaRefresh.h"
#include "browser/NestingGuard.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

struct RefreshCase {
    const char* content;
    bool parses;
    std::chrono::milliseconds delay;
    const char* url;
};

class ParseMetaRefresh : public ::testing::TestWithParam<RefreshCase> {};

TEST_P(ParseMetaRefresh, ReadsTheDelayAndTheAddressLikeBrowsers)
{
    const RefreshCase& c = GetParam();
    const std::optional<browser::MetaRefresh> refresh = browser::parseMetaRefresh(QString::fromUtf8(c.content));
    ASSERT_EQ(refresh.has_value(), c.parses) << c.content;
    if (!refresh)
        return;
    EXPECT_EQ(refresh->delay, c.delay) << c.content;
    EXPECT_EQ(refresh->url, QString::fromUtf8(c.url)) << c.content;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseMetaRefresh,
    ::testing::Values(RefreshCase{"3;url=index.php", true, 3s, "index.php"},
                      RefreshCase{"3; URL=index.php", true, 3s, "index.php"},
                      RefreshCase{"3 url=index.php", true, 3s, "index.php"},
                      RefreshCase{"0, url = 'a b.php?x=1'", true, 0s, "a b.php?x=1"},
                      RefreshCase{"5;url=\"next.php\" trailing", true, 5s, "next.php"},
                      RefreshCase{"2", true, 2s, ""},
                      RefreshCase{" 1.5 ; url=x", true, 1s, "x"},
                      RefreshCase{"10;http://example.test/", true, 10s, "http://example.test/"},
                      RefreshCase{"", false, 0s, ""},
                      RefreshCase{"url=index.php", false, 0s, ""},
                      RefreshCase{"soon", false, 0s, ""}));

struct DepthCase {
    const char* what;
    QByteArray html;
    bool tooDeep;
};

class NestingDepth : public ::testing::TestWithParam<DepthCase> {};

TEST_P(NestingDepth, RefusesOnlyPagesThatReallyNestDeep)
{
    const DepthCase& c = GetParam();
    EXPECT_EQ(browser::nestsDeeperThan(c.html, 100), c.tooDeep) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NestingDepth,
    ::testing::Values(DepthCase{"unclosed divs", QByteArray("<div>").repeated(101), true},
                      DepthCase{"divs at the limit", QByteArray("<div>").repeated(99), false},
                      DepthCase{"closed divs", QByteArray("<div>x</div>").repeated(1000), false},
                      DepthCase{"unclosed paragraphs close each other", QByteArray("<p>x").repeated(1000), false},
                      DepthCase{"unclosed list items and cells",
                                "<ul>" + QByteArray("<li>a").repeated(500) + "</ul><table>"
                                    + QByteArray("<tr><td>a<td>b").repeated(500) + "</table>",
                                false},
                      DepthCase{"spans closed by their cell's end tag",
                                "<table>" + QByteArray("<tr><td><span>x</td></tr>").repeated(500) + "</table>", false},
                      DepthCase{"nested lists", QByteArray("<ul><li>").repeated(60), true},
                      DepthCase{"void elements", QByteArray("<br><img src=x><input>").repeated(500), false},
                      DepthCase{"self-closing HTML tags still open", QByteArray("<div/>").repeated(101), true},
                      DepthCase{"markup inside a script is text",
                                "<script>" + QByteArray("<div>").repeated(500) + "</script>", false},
                      DepthCase{"markup inside a comment is text",
                                "<!--" + QByteArray("<div>").repeated(500) + "-->", false}));

}  // namespace
