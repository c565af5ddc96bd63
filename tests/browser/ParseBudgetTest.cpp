/*
 * Tests overParseBudget, which returns a non-empty string when markup would go over a ParseBudget
 * and an empty one otherwise. One suite sets only maxDepth to 100 and feeds it shapes the parser
 * nests deeply or shallowly. Another sets limits on elements and on attributes, per tag and in
 * total. Each case gives its markup and whether it must be refused.
 */
#include "browser/ParseBudget.h"

#include <gtest/gtest.h>

namespace {

// Repeats the markup count times, for example times("<div>", 3) gives "<div><div><div>".
QByteArray times(const char* html, int count)
{
    return QByteArray(html).repeated(count);
}

struct BudgetCase {
    const char* what;
    QByteArray html;
    // True when the markup must be refused.
    bool refused;
};

class ParseBudgetDepth : public ::testing::TestWithParam<BudgetCase> {};

// The estimate may count too deep, never too shallow: every shape the parser
// nests deeper than 100 must be refused at 100.
TEST_P(ParseBudgetDepth, RefusesEveryPageThatReallyNestsDeep)
{
    const BudgetCase& c = GetParam();
    browser::ParseBudget budget;
    budget.maxDepth = 100;
    // Only maxDepth is set here, so every other limit keeps its default. A non-empty result counts
    // as a refusal.
    EXPECT_EQ(!browser::overParseBudget(c.html, budget).isEmpty(), c.refused) << c.what;
}

// 101 unclosed divs go over 100, while 99 stay under. "<ul><li>" repeated 60 times opens 120
// elements that stay nested, so it is refused. By contrast, "<p>x" repeated 1000 times is not,
// because each p closes the one before. Markup inside a script or a comment is not counted, and
// "<div/>" still opens a div.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseBudgetDepth,
    ::testing::Values(
        BudgetCase{"unclosed divs", times("<div>", 101), true},
        BudgetCase{"divs at the limit", times("<div>", 99), false},
        BudgetCase{"closed divs", times("<div>x</div>", 1000), false},
        BudgetCase{"unclosed paragraphs close each other", times("<p>x", 1000), false},
        BudgetCase{"unclosed list items and cells",
                   "<ul>" + times("<li>a", 500) + "</ul><table>" + times("<tr><td>a<td>b", 500) + "</table>", false},
        BudgetCase{"spans closed by their cell's end tag", "<table>" + times("<tr><td><span>x</td></tr>", 500) + "</table>",
                   false},
        BudgetCase{"list items past an inline element", "<ul>" + times("<li><span>a", 500) + "</ul>", false},
        BudgetCase{"nested lists", times("<ul><li>", 60), true},
        BudgetCase{"void elements", times("<br><img src=x><input>", 500), false},
        BudgetCase{"self-closing HTML tags still open", times("<div/>", 101), true},
        BudgetCase{"markup inside a script is text", "<script>" + times("<div>", 500) + "</script>", false},
        BudgetCase{"markup inside a comment is text", "<!--" + times("<div>", 500) + "-->", false},
        // Shapes that got past the estimate while the parser nested them.
        BudgetCase{"a heading does not close one outside a div", times("<h1><div>", 60), true},
        BudgetCase{"a form does not close one outside a div", "<form>" + times("<div><form>", 60), true},
        BudgetCase{"forms inside a template", "<template>" + times("<form>", 101), true},
        BudgetCase{"buttons around tables", times("<button><table><td>", 40), true},
        BudgetCase{"an end tag does not close past a cell", times("<div><table><td></div>", 40), true},
        BudgetCase{"formatting closed by another end tag is reopened", times("<div><b id=x></div>x", 101), true},
        BudgetCase{"formatting closed by a table is reopened", times("<table><i id=x></table>x", 101), true},
        BudgetCase{"an empty comment ends at once", "<!-->" + times("<div>", 101), true},
        BudgetCase{"style inside svg holds tags", "<svg><style>" + times("<div>", 101), true},
        BudgetCase{"a quoted '>' does not end the tag", "<p title=\"<div>\">" + times("<div>", 100), true}));

struct CountCase {
    const char* what;
    QByteArray html;
    bool refused;
};

class ParseBudgetCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(ParseBudgetCounts, RefusesTooManyElementsOrAttributes)
{
    const CountCase& c = GetParam();
    browser::ParseBudget budget;
    budget.maxElements = 1000;
    budget.maxAttributesPerTag = 10;
    budget.maxAttributes = 2000;
    // "<a href=x>y</a>" repeated 1000 times is at the element limit, and 1001 is one over. Eleven
    // attributes on one tag exceed the limit of 10 per tag. 700 tags with 3 attributes each make
    // 2100, which is over the total of 2000. A quoted value that contains "y=1" pairs counts as a
    // single attribute.
    EXPECT_EQ(!browser::overParseBudget(c.html, budget).isEmpty(), c.refused) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseBudgetCounts,
    ::testing::Values(CountCase{"elements at the limit", times("<a href=x>y</a>", 1000), false},
                      CountCase{"one element too many", times("<a href=x>y</a>", 1001), true},
                      CountCase{"end tags are not elements", times("</a>", 5000), false},
                      CountCase{"a tag with many attributes", "<a " + times("x=1 ", 11) + ">", true},
                      CountCase{"a quoted value is one attribute", "<a x=\"" + times("y=1 ", 100) + "\">", false},
                      CountCase{"attributes on many tags", times("<b x=1 y=2 z=3>", 700), true}));

}  // namespace
