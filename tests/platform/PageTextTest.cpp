/*
 * Checks findPhrase and contains on page text. findPhrase gives the 1-based position of the first
 * exact, case-sensitive match, or 0 when there is none, with no folding of fullwidth letters.
 */
#include "browser/contract/PageText.h"

#include <gtest/gtest.h>

namespace {

struct SearchCase {
    const char* what;
    QString text;
    QString phrase;
    int position;
};

class FindPhrase : public ::testing::TestWithParam<SearchCase> {};

TEST_P(FindPhrase, GivesTheOneBasedPositionOfTheFirstExactMatch)
{
    const SearchCase& c = GetParam();
    EXPECT_EQ(browser::findPhrase(c.text, c.phrase), c.position) << c.what;
    // contains must agree with findPhrase in every case. An empty phrase is found at position 1 in
    // any non-empty text but not in empty text.
    EXPECT_EQ(browser::contains(c.text, c.phrase), c.position > 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindPhrase,
    ::testing::Values(
        SearchCase{"at the start", QStringLiteral("欢迎回来 abc"), QStringLiteral("欢迎回来"), 1},
        SearchCase{"first of two", QStringLiteral("x登录失败y登录失败"), QStringLiteral("登录失败"), 2},
        SearchCase{"absent", QStringLiteral("找回密码"), QStringLiteral("密码错误"), 0},
        SearchCase{"case-sensitive", QStringLiteral("welcome Abc"), QStringLiteral("abc"), 0},
        SearchCase{"inside other words", QStringLiteral("xabcx"), QStringLiteral("abc"), 2},
        SearchCase{"empty text contains nothing", QString(), QStringLiteral("a"), 0},
        SearchCase{"empty text, empty phrase", QString(), QString(), 0},
        SearchCase{"empty phrase in any other text", QStringLiteral("页面"), QString(), 1},
        SearchCase{"no normalisation of fullwidth", QStringLiteral("ａｂｃ"), QStringLiteral("abc"), 0}));

}  // namespace
