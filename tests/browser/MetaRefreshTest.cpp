/*
 * Checks parseMetaRefresh on refresh content strings. Each case says whether the string parses
 * and, when it does, the delay and the address it must give.
 */
#include "browser/MetaRefresh.h"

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
    // A case that does not parse has its delay and url left unchecked.
    if (!refresh)
        return;
    EXPECT_EQ(refresh->delay, c.delay) << c.content;
    EXPECT_EQ(refresh->url, QString::fromUtf8(c.url)) << c.content;
}

// " 1.5 ; url=x" gives 1s, so the fraction is dropped. An address with no "url=" is taken whole.
// Quotes around the address are removed, and text after the closing quote is ignored. Content with
// no leading number gives no value.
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

}  // namespace
