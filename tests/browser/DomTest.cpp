#include "ParsedPage.h"

#include "browser/contract/Error.h"

#include <gtest/gtest.h>

using testing_support::ParsedPage;

namespace {

QStringList tagNames(browser::ElementCollection& collection)
{
    QStringList names;
    for (int i = 0; i < collection.length(); ++i)
        names << collection.item(i).tagName();
    return names;
}

TEST(Document, AllListsEveryElementInTreeOrderWithUpperCaseTagNames)
{
    ParsedPage page(QStringLiteral("<p>a<b>b</b></p><Input name=x><custom-tag></custom-tag>"));
    EXPECT_EQ(tagNames(page.document->all()),
              (QStringList{"HTML", "HEAD", "BODY", "P", "B", "INPUT", "CUSTOM-TAG"}));
    EXPECT_EQ(page.document->all().item(5).name(), QStringLiteral("x"));
    EXPECT_EQ(page.document->all().item(4).name(), QString());
}

TEST(Document, GetElementsByTagNameIgnoresCase)
{
    ParsedPage page(QStringLiteral("<button>a</button><div><BUTTON>b</BUTTON></div><input type=submit>"));
    EXPECT_EQ(page.document->getElementsByTagName(QStringLiteral("BUTTON"))->length(), 2);
    EXPECT_EQ(page.document->getElementsByTagName(QStringLiteral("button"))->item(1).innerText(), QStringLiteral("b"));
    EXPECT_EQ(page.document->getElementsByTagName(QStringLiteral("table"))->length(), 0);
}

TEST(Document, LinksAreAnchorsAndAreasWithHrefResolvedAgainstTheBase)
{
    ParsedPage page(QStringLiteral("<head><base href=\"/forum/\"></head>"
                                   "<a href=\"logging.php?action=logout&amp;formhash=ab12\">退出</a>"
                                   "<a name=anchor>no href</a>"
                                   "<map><area href=\"../top.php\"></map>"
                                   "<a href=\" http://other.test/x \">abs</a>"
                                   "<a href=\"\">self</a>"),
                    QStringLiteral("http://forum.test/bbs/page.php"));
    browser::ElementCollection& links = page.document->links();
    ASSERT_EQ(links.length(), 4);
    EXPECT_EQ(links.item(0).href(), QStringLiteral("http://forum.test/forum/logging.php?action=logout&formhash=ab12"));
    EXPECT_EQ(links.item(1).href(), QStringLiteral("http://forum.test/top.php"));
    EXPECT_EQ(links.item(2).href(), QStringLiteral("http://other.test/x"));
    EXPECT_EQ(links.item(3).href(), QStringLiteral("http://forum.test/forum/"));
}

TEST(Document, LinksWithoutBaseResolveAgainstTheDocument)
{
    ParsedPage page(QStringLiteral("<a href=\"index.php\">i</a>"), QStringLiteral("http://forum.test/bbs/logging.php?a=1"));
    EXPECT_EQ(page.document->links().item(0).href(), QStringLiteral("http://forum.test/bbs/index.php"));
}

TEST(Document, MembersAnObjectLacksThrowWithADescription)
{
    ParsedPage page(QStringLiteral("<div id=d>x</div>"));
    browser::HtmlElement& div = *page.byId(QStringLiteral("d"));
    EXPECT_THROW(div.href(), browser::Error);
    EXPECT_THROW(div.value(), browser::Error);
    EXPECT_THROW(div.setValue(QStringLiteral("v")), browser::Error);
    EXPECT_THROW(page.document->all().item(-1), browser::Error);
    EXPECT_THROW(page.document->all().item(page.document->all().length()), browser::Error);
    EXPECT_NO_THROW(page.document->getElementsByTagName(QStringLiteral("button"))->click())
        << "a page without buttons is submitted as nothing, not as a failure";
    try {
        div.href();
    } catch (const browser::Error& error) {
        EXPECT_STREQ(error.what(), "The DIV element does not support the member href.");
    }
}

TEST(Document, ClickingSomethingThatIsNeitherLinkNorSubmitButtonDoesNothing)
{
    ParsedPage page(QStringLiteral("<form action=x><div id=d>x</div><input id=t><button id=r type=reset>r</button>"
                                   "<a id=j href=\"javascript:go()\">j</a><a id=m href=\"mailto:a@b.test\">m</a></form>"));
    for (const char* id : {"d", "t", "r", "j", "m"})
        page.byId(QString::fromLatin1(id))->click();
    EXPECT_TRUE(page.loads->empty());
}

TEST(Document, ClickingALinkLoadsItsAddressWithTheDocumentAsReferrer)
{
    ParsedPage page(QStringLiteral("<a href=\"logging.php?action=logout&amp;formhash=1f\">退出</a>"),
                    QStringLiteral("http://forum.test/bbs/index.php"));
    page.document->links().item(0).click();
    ASSERT_EQ(page.loads->size(), 1u);
    EXPECT_EQ(page.loads->at(0).url, QUrl(QStringLiteral("http://forum.test/bbs/logging.php?action=logout&formhash=1f")));
    EXPECT_EQ(page.loads->at(0).method, "GET");
    EXPECT_EQ(page.loads->at(0).referrer, QUrl(QStringLiteral("http://forum.test/bbs/index.php")));
}

struct ValueCase {
    const char* what;
    const char* markup;  // holds an element with id=f
    const char* value;   // its Value
};

class FieldValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(FieldValue, IsTheFieldsCurrentContent)
{
    ParsedPage page(QString::fromUtf8(GetParam().markup));
    EXPECT_EQ(page.byId(QStringLiteral("f"))->value(), QString::fromUtf8(GetParam().value)) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FieldValue,
    ::testing::Values(ValueCase{"text input", "<input id=f value=\"abc\">", "abc"},
                      ValueCase{"input without value", "<input id=f>", ""},
                      ValueCase{"checkbox without value", "<input id=f type=checkbox>", "on"},
                      ValueCase{"textarea", "<textarea id=f>\nline1\nline2</textarea>", "line1\nline2"},
                      ValueCase{"select with a selected option",
                                "<select id=f><option>a</option><option value=b selected>B</option></select>", "b"},
                      ValueCase{"select without a selected option", "<select id=f><option> x  y </option></select>",
                                "x y"},
                      ValueCase{"button", "<button id=f value=true>登录</button>", "true"}));

TEST(FieldValueWrite, ChangesWhatIsReadAndLeavesTheMarkupDefaultAlone)
{
    ParsedPage page(QStringLiteral("<input id=u name=username value=old><textarea id=t>old</textarea>"
                                   "<select id=s><option value=1>one<option value=2>two</select>"));
    page.byId(QStringLiteral("u"))->setValue(QStringLiteral("测试会员"));
    page.byId(QStringLiteral("t"))->setValue(QStringLiteral("new"));
    page.byId(QStringLiteral("s"))->setValue(QStringLiteral("2"));
    EXPECT_EQ(page.byId(QStringLiteral("u"))->value(), QStringLiteral("测试会员"));
    EXPECT_EQ(page.byId(QStringLiteral("t"))->value(), QStringLiteral("new"));
    EXPECT_EQ(page.byId(QStringLiteral("s"))->value(), QStringLiteral("2"));
    EXPECT_EQ(page.byId(QStringLiteral("u"))->attribute(QLatin1String("value")), QStringLiteral("old"));
}

struct OwnerCase {
    const char* what;
    const char* markup;     // a control with id=c
    const char* ownerId;    // the id of its form owner; "" for none
};

class FormOwner : public ::testing::TestWithParam<OwnerCase> {};

TEST_P(FormOwner, IsComputedLikeTheParserAssociatesIt)
{
    const OwnerCase& c = GetParam();
    ParsedPage page(QString::fromUtf8(c.markup));
    const browser::HtmlElement* owner = page.byId(QStringLiteral("c"))->formOwner();
    EXPECT_EQ(owner ? owner->attribute(QLatin1String("id")) : QString(), QString::fromUtf8(c.ownerId)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormOwner,
    ::testing::Values(
        OwnerCase{"inside its form", "<form id=f><div><input id=c></div></form>", "f"},
        OwnerCase{"form written directly in a table",
                  "<table><form id=f><tr><td><input id=c></td></tr></form></table>", "f"},
        OwnerCase{"hidden input directly in a table form", "<table><form id=f><input type=hidden id=c></form></table>",
                  "f"},
        OwnerCase{"after the table form's end tag", "<table><form id=f><tr><td>x</td></tr></form></table><input id=c>",
                  ""},
        OwnerCase{"form attribute", "<form id=f></form><form id=g></form><input id=c form=g>", "g"},
        OwnerCase{"form attribute naming no form", "<form id=f><input id=c form=nothing></form>", ""},
        OwnerCase{"form attribute naming a non-form", "<div id=x></div><form id=f><input id=c form=x></form>", ""},
        OwnerCase{"outside any form", "<form id=f></form><input id=c>", ""},
        OwnerCase{"form opened in one table cell and ended in another",
                  "<table><tr><td><form id=f><input id=a></td></tr><tr><td><input id=c></form></td></tr></table>", "f"},
        OwnerCase{"form closed with its div, before its own end tag", "<div><form id=f></div><input id=c></form>", "f"},
        OwnerCase{"after an end tag in capitals, the form closed earlier",
                  "<div><form id=f></div></FORM ><input id=c>", ""},
        OwnerCase{"after its own end tag in capitals", "<form id=f><input></FORM  ><input id=c>", ""},
        OwnerCase{"second table form", "<table><form id=f><tr><td>a</td></tr></form></table>"
                                       "<table><form id=g><tr><td><button id=c>b</button></td></tr></form></table>",
                  "g"}));

}  // namespace
