/*
 * Checks that innerText reads a parsed page the way a browser shows it. Each parameterised case
 * puts its body markup after a fixed head and compares the body's text with the expected string.
 * The other tests check three more things: an element's text covers only its own subtree, writing
 * form field values leaves the text unchanged, and a very deep page still gives its text.
 */
#include "ParsedPage.h"

#include <gtest/gtest.h>

using testing_support::ParsedPage;

namespace {

// One case: its name, printed when the check fails; the body markup; and the text the body must
// give.
struct TextCase {
    const char* what;
    const char* body;  // markup of the body
    const char* expected;
};

class InnerText : public ::testing::TestWithParam<TextCase> {};

TEST_P(InnerText, ReadsThePageLikeABrowser)
{
    const TextCase& c = GetParam();
    // The head holds a title, a style and a script that all have text. No expected value contains
    // that text, so every case also checks that head content stays out of the body's text.
    ParsedPage page(QStringLiteral("<html><head><title>标题</title><style>p{}</style><script>var a='脚本';</script>"
                                   "</head><body>")
                    + QString::fromUtf8(c.body));
    EXPECT_EQ(page.document->body().innerText(), QString::fromUtf8(c.expected)) << c.what;
}

// The cases differ in the breaks they expect. A div gives one line break and a p gives a blank
// line, so "<p>a</p><p>b</p>" gives "a\n\nb". Nested divs still break only once ("x<div><div>c"
// gives "x\nc"). Cells are joined by a tab and rows by a newline.
INSTANTIATE_TEST_SUITE_P(
    Cases, InnerText,
    ::testing::Values(
        TextCase{"plain text", "欢迎回来", "欢迎回来"},
        TextCase{"whitespace runs collapse, ends are trimmed", "  a \n\t b   <b> c </b> d  ", "a b c d"},
        TextCase{"line break", "a<br>b<br/>c", "a\nb\nc"},
        TextCase{"blocks break lines once", "<div>a</div><div>b</div>x<div><div>c</div></div>", "a\nb\nx\nc"},
        TextCase{"paragraphs leave a blank line", "<p>a</p><p>b</p>", "a\n\nb"},
        TextCase{"table cells and rows", "<table><tr><td>a</td><td>b</td></tr><tr><th>c<td>d</table>",
                 "a\tb\nc\td"},
        TextCase{"rows across row groups", "<table><thead><tr><td>h</td></tr></thead><tbody><tr><td>b</td></tr></tbody></table>",
                 "h\nb"},
        TextCase{"script, style, noscript, template are not text",
                 "a<script>x</script><style>y</style><noscript>z</noscript><template>t</template>b", "ab"},
        TextCase{"an end tag written by a script stays in the script",
                 "a<script>document.write(\"</div><p>x</p>\")</script>b", "ab"},
        TextCase{"hidden elements are not text", "a<span hidden>x</span><div style=\"DISPLAY: none\">y</div>b", "ab"},
        TextCase{"form controls show no value", "a<input value=\"v\"><textarea>t</textarea><button>按钮</button>",
                 "a按钮"},
        TextCase{"entities are decoded, nbsp kept", "a&nbsp;&amp;&lt;b&gt;&#27979;", "a\u00A0&<b>测"},
        TextCase{"preformatted text keeps its spaces", "<pre>a  b\n c</pre>", "a  b\n c"},
        TextCase{"list items", "<ul><li>one</li><li>two</li></ul>", "one\ntwo"},
        TextCase{"empty body", "", ""}));

TEST(InnerTextOfAnElement, CoversOnlyItsOwnSubtree)
{
    ParsedPage page(QStringLiteral("<div id=a>x<p id=b>y <i>z</i></p></div><script id=s>code()</script>"));
    EXPECT_EQ(page.byId(QStringLiteral("b"))->innerText(), QStringLiteral("y z"));
    // Div a holds x and then paragraph b, so the paragraph's blank line comes between them, giving
    // "x\n\ny z". Nothing follows the paragraph, so no break is added after it.
    EXPECT_EQ(page.byId(QStringLiteral("a"))->innerText(), QStringLiteral("x\n\ny z"));
    // An element that is not rendered gives its text as it is.
    EXPECT_EQ(page.byId(QStringLiteral("s"))->innerText(), QStringLiteral("code()"));
}

TEST(InnerTextAfterFieldWrites, IsTheTextOfTheUntouchedPage)
{
    const QString html = QStringLiteral(
        "<form>名<input id=i value=a><textarea id=t>原文</textarea>"
        "<select id=s><option value=1>一</option><option value=2>二</option></select>"
        "<button id=b value=x>登录</button></form>");
    ParsedPage page(html);
    const QString before = page.document->body().innerText();
    // Writes "2" into the input, the textarea, the select and the button, and then a new value
    // into the select's first option.
    for (const char* id : {"i", "t", "s", "b"})
        page.byId(QString::fromLatin1(id))->setValue(QStringLiteral("2"));
    page.byId(QStringLiteral("s"))->options().front()->setValue(QStringLiteral("新值"));
    EXPECT_EQ(page.document->body().innerText(), before);
    // A second, fresh parse of the same markup gives a reference that none of the writes has
    // touched.
    EXPECT_EQ(page.document->body().innerText(), ParsedPage(html).document->body().innerText());
}

TEST(InnerTextOfADeepPage, DoesNotRecurse)
{
    // Opens 4000 span tags that are never closed, and the text must still come back as "deep".
    ParsedPage page(QStringLiteral("<span>").repeated(4000) + QStringLiteral("deep"));
    EXPECT_EQ(page.document->body().innerText(), QStringLiteral("deep"));
}

}  // namespace
