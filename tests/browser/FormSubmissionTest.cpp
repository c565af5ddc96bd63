#include "ParsedPage.h"
#include "browser/FormSubmission.h"
#include "browser/HtmlElement.h"

#include <gtest/gtest.h>

using testing_support::ParsedPage;

namespace {

struct SubmitCase {
    const char* what;
    const char* markup;  // the submitter has id=s
    QByteArray encoding;
    QByteArray method;
    const char* url;
    QByteArray body;
    QByteArray contentType;
};

void PrintTo(const SubmitCase& c, std::ostream* os)
{
    *os << c.what;
}

class FormSubmission : public ::testing::TestWithParam<SubmitCase> {};

TEST_P(FormSubmission, SendsWhatABrowserSends)
{
    const SubmitCase& c = GetParam();
    ParsedPage page(QString::fromUtf8(c.markup), QStringLiteral("http://forum.test/bbs/logging.php?action=login"),
                    c.encoding);
    page.byId(QStringLiteral("s"))->click();
    ASSERT_EQ(page.loads->size(), 1u) << c.what;
    const browser::PageRequest& request = page.loads->front();
    EXPECT_EQ(request.method, c.method);
    EXPECT_EQ(request.url.toEncoded(), QByteArray(c.url));
    EXPECT_EQ(request.body, c.body);
    EXPECT_EQ(request.contentType, c.contentType);
    EXPECT_EQ(request.referrer, QUrl(QStringLiteral("http://forum.test/bbs/logging.php?action=login")));
}

const QByteArray urlencoded = "application/x-www-form-urlencoded";

INSTANTIATE_TEST_SUITE_P(
    Cases, FormSubmission,
    ::testing::Values(
        SubmitCase{"Chinese text in a GBK page goes as GBK bytes",
                   "<form method=post action=\"logging.php?action=login\"><input name=username value=\"测试会员\">"
                   "<button id=s name=loginsubmit value=true>登录</button></form>",
                   "GBK", "POST", "http://forum.test/bbs/logging.php?action=login",
                   "username=%B2%E2%CA%D4%BB%E1%D4%B1&loginsubmit=true", urlencoded},
        SubmitCase{"a character GBK lacks goes as a character reference",
                   "<form method=post action=x><input name=t value=\"a😀\"><input type=submit id=s></form>", "GBK",
                   "POST", "http://forum.test/bbs/x", "t=a%26%23128512%3B", urlencoded},
        SubmitCase{"accept-charset wins over the page's charset",
                   "<form method=post action=x accept-charset=\"bogus utf-8\"><input name=t value=\"测\">"
                   "<input type=submit id=s></form>",
                   "GBK", "POST", "http://forum.test/bbs/x", "t=%E6%B5%8B", urlencoded},
        SubmitCase{"accept-charset naming a converter the web does not use is ignored",
                   "<form method=post action=x accept-charset=\"utf-7\"><input name=t value=\"<测\">"
                   "<input type=submit id=s></form>",
                   "UTF-8", "POST", "http://forum.test/bbs/x", "t=%3C%E6%B5%8B", urlencoded},
        SubmitCase{"only checked boxes and radios, 'on' without value; selected options; textarea with CRLF",
                   "<form method=post action=x>"
                   "<input type=checkbox name=a checked><input type=checkbox name=b value=1>"
                   "<input type=radio name=r value=1><input type=radio name=r value=2 checked>"
                   "<select name=sel><option value=0>none<option value=3 selected>three</select>"
                   "<select name=multi multiple><option selected>m1<option>m2<option selected>m3</select>"
                   "<select name=plain><option>first<option>second</select>"
                   "<textarea name=ta>l1\nl2</textarea><input type=submit id=s></form>",
                   "UTF-8", "POST", "http://forum.test/bbs/x",
                   "a=on&r=2&sel=3&multi=m1&multi=m3&plain=first&ta=l1%0D%0Al2", urlencoded},
        SubmitCase{"disabled controls, unnamed controls and other buttons are left out",
                   "<form method=post action=x><input name=d disabled value=1><input value=unnamed>"
                   "<fieldset disabled><input name=f value=1></fieldset>"
                   "<button name=other value=o>o</button><input type=submit name=sub value=s2>"
                   "<input name=k value=\"a b&c=d\"><button id=s name=go value=yes>go</button></form>",
                   "UTF-8", "POST", "http://forum.test/bbs/x", "k=a+b%26c%3Dd&go=yes", urlencoded},
        SubmitCase{"a disabled fieldset leaves out all but its first legend's controls, nested fieldsets included",
                   "<form method=post action=x><fieldset disabled><legend><input name=first value=1></legend>"
                   "<legend><input name=second value=2></legend><input name=plain value=3>"
                   "<fieldset><legend><input name=nested value=4></legend></fieldset></fieldset>"
                   "<fieldset disabled><fieldset disabled><legend><input name=inner value=5></legend></fieldset>"
                   "</fieldset><input type=submit id=s></form>",
                   "UTF-8", "POST", "http://forum.test/bbs/x", "first=1", urlencoded},
        SubmitCase{"controls inside a datalist are left out",
                   "<form method=post action=x><datalist><input name=listed value=1></datalist>"
                   "<input name=a value=2><input type=submit id=s></form>",
                   "UTF-8", "POST", "http://forum.test/bbs/x", "a=2", urlencoded},
        SubmitCase{"GET replaces the action's query and keeps its fragment",
                   "<form action=\"search.php?old=1#top\"><input name=q value=\"测 试\"><input type=submit id=s></form>",
                   "UTF-8", "GET", "http://forum.test/bbs/search.php?q=%E6%B5%8B+%E8%AF%95#top", "", ""},
        SubmitCase{"an empty action is the document's own address",
                   "<form method=post action=\"\"><input name=a value=1><input type=submit id=s></form>", "UTF-8", "POST",
                   "http://forum.test/bbs/logging.php?action=login", "a=1", urlencoded},
        SubmitCase{"a missing action too", "<form method=post><input name=a value=1><input type=submit id=s></form>",
                   "UTF-8", "POST", "http://forum.test/bbs/logging.php?action=login", "a=1", urlencoded},
        SubmitCase{"the action is resolved against the base address",
                   "<base href=\"http://other.test/root/\"><form method=post action=\"do.php\"><input type=submit id=s>"
                   "</form>",
                   "UTF-8", "POST", "http://other.test/root/do.php", "", urlencoded},
        SubmitCase{"image submitter sends its click position",
                   "<form method=post action=x><input name=a value=1><input type=image name=img id=s src=b.gif></form>",
                   "UTF-8", "POST", "http://forum.test/bbs/x", "a=1&img.x=0&img.y=0", urlencoded},
        SubmitCase{"the submitter's formaction and formmethod win",
                   "<form method=post action=x><input name=a value=1>"
                   "<button id=s formaction=\"y.php\" formmethod=get name=b value=2>b</button></form>",
                   "UTF-8", "GET", "http://forum.test/bbs/y.php?a=1&b=2", "", ""},
        SubmitCase{"text/plain", "<form method=post action=x enctype=text/plain><input name=a value=\"1 2\">"
                                 "<input type=submit id=s></form>",
                   "UTF-8", "POST", "http://forum.test/bbs/x", "a=1 2\r\n", "text/plain"},
        SubmitCase{"controls of a form written inside a table",
                   "<table><form method=post name=login action=\"logging.php?action=login\">"
                   "<input type=hidden name=formhash value=ab12><tr><td><input name=username value=u></td></tr>"
                   "<tr><td><button id=s type=submit name=loginsubmit value=true>登录</button></td></tr>"
                   "</form></table>",
                   "UTF-8", "POST", "http://forum.test/bbs/logging.php?action=login",
                   "formhash=ab12&username=u&loginsubmit=true", urlencoded},
        SubmitCase{"controls tied by the form attribute",
                   "<form id=f method=post action=x></form><input name=out form=f value=1>"
                   "<button id=s form=f name=b value=2>b</button>",
                   "UTF-8", "POST", "http://forum.test/bbs/x", "out=1&b=2", urlencoded}));

TEST(MultipartFormSubmission, SendsEachEntryAsAPartInThePagesCharset)
{
    ParsedPage page(QStringLiteral("<form method=post action=up.php enctype=\"multipart/form-data\">"
                                   "<input name=\"名\" value=\"测试\"><input type=file name=f>"
                                   "<input type=submit id=s name=go value=1></form>"),
                    QStringLiteral("http://forum.test/bbs/"), "GBK");
    page.byId(QStringLiteral("s"))->click();
    ASSERT_EQ(page.loads->size(), 1u);
    const browser::PageRequest& request = page.loads->front();
    ASSERT_TRUE(request.contentType.startsWith("multipart/form-data; boundary="));
    const QByteArray boundary = request.contentType.mid(request.contentType.indexOf('=') + 1);
    const QByteArray expected = "--" + boundary + "\r\nContent-Disposition: form-data; name=\""
        + QByteArray::fromHex("c3fb") + "\"\r\n\r\n" + QByteArray::fromHex("b2e2cad4") + "\r\n--" + boundary
        + "\r\nContent-Disposition: form-data; name=\"f\"; filename=\"\"\r\nContent-Type: application/octet-stream"
          "\r\n\r\n\r\n--"
        + boundary + "\r\nContent-Disposition: form-data; name=\"go\"\r\n\r\n1\r\n--" + boundary + "--\r\n";
    EXPECT_EQ(request.body, expected);
}

// What the session needs to pick a login button: each control's type, its
// form, and whether it submits.
TEST(FormControls, ReportTheirTypeFormAndWhetherTheySubmit)
{
    ParsedPage page(QStringLiteral("<form id=search action=search.php><input id=q name=srchtxt>"
                                   "<button id=go name=searchsubmit value=yes>搜索</button></form>"
                                   "<table><form id=login method=post action=login.php><tr><td>"
                                   "<input id=pw type=PassWord name=password><button id=help type=button>?</button>"
                                   "<input id=ok type=submit name=loginsubmit></td></tr></form></table>"
                                   "<button id=loose>x</button><div id=div>d</div>"));
    struct Expected {
        const char* id;
        const char* type;
        bool submits;
        const char* form;  // nullptr: none
    };
    const Expected controls[] = {
        {"q", "text", false, "search"},   {"go", "submit", true, "search"}, {"pw", "password", false, "login"},
        {"help", "button", false, "login"}, {"ok", "submit", true, "login"},  {"loose", "submit", true, nullptr},
    };
    for (const Expected& control : controls) {
        const browser::HtmlElement* element = page.byId(QString::fromLatin1(control.id));
        ASSERT_NE(element, nullptr) << control.id;
        EXPECT_EQ(element->controlType(), QString::fromLatin1(control.type)) << control.id;
        EXPECT_EQ(element->isSubmitButton(), control.submits) << control.id;
        const browser::Element* expectedForm = control.form ? page.byId(QString::fromLatin1(control.form)) : nullptr;
        EXPECT_EQ(element->form(), expectedForm) << control.id;
    }
    EXPECT_FALSE(page.byId(QStringLiteral("div"))->isSubmitButton());
    EXPECT_EQ(page.byId(QStringLiteral("div"))->form(), nullptr);
}

TEST(CollectionClick, ClicksTheFirstElement)
{
    ParsedPage page(QStringLiteral("<form action=search.php><input name=q value=x><button name=go value=1>go</button>"
                                   "</form><form method=post action=login.php><input type=password name=p value=s>"
                                   "<button name=b>b</button></form>"));
    page.document->getElementsByTagName(QStringLiteral("button"))->click();
    ASSERT_EQ(page.loads->size(), 1u);
    EXPECT_EQ(page.loads->front().url.toEncoded(), "http://forum.test/bbs/search.php?q=x&go=1");
}

TEST(SubmitButton, DoesNothingWhenDisabledOrWithoutAForm)
{
    ParsedPage page(QStringLiteral("<form action=x><button id=d disabled>d</button>"
                                   "<fieldset disabled><button id=f>f</button></fieldset></form>"
                                   "<button id=n>n</button>"));
    page.byId(QStringLiteral("d"))->click();
    page.byId(QStringLiteral("f"))->click();
    page.byId(QStringLiteral("n"))->click();
    EXPECT_TRUE(page.loads->empty());
}

// Hostile pages' forms: 20,000 controls that an ancestor leaves out, in a
// disabled fieldset whose first legend (holding the one control kept) comes
// last, or in a datalist 4,000 elements deep. Every control asks what its
// ancestors make of it; the fieldset's children and the ancestors are looked
// through once, not once per control, which these entry lists show only by
// arriving.
struct HostileFormCase {
    const char* name;
    QString opening;  // before the 20,000 controls
    QString closing;  // after them, with the control kept and the submitter
};

class HostileForm : public ::testing::TestWithParam<HostileFormCase> {};

TEST_P(HostileForm, TwentyThousandControlsLeftOutLeaveOnlyTheOneKept)
{
    QString markup = QStringLiteral("<form method=post action=x>") + GetParam().opening;
    for (int index = 0; index < 20000; ++index)
        markup += QStringLiteral("<input name=c%1 value=1>").arg(index);
    ParsedPage page(markup + GetParam().closing);

    const browser::HtmlElement* submitter = page.byId(QStringLiteral("s"));
    ASSERT_NE(submitter, nullptr);
    const std::optional<browser::PageRequest> request = browser::formSubmission(*submitter->formOwner(), submitter);

    ASSERT_TRUE(request);
    EXPECT_EQ(request->body, QByteArrayLiteral("kept=yes"));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, HostileForm,
    ::testing::Values(
        HostileFormCase{"DisabledFieldsetWithItsLegendLast", QStringLiteral("<fieldset disabled>"),
                        QStringLiteral("<legend><input name=kept value=yes><input type=submit id=s></legend></fieldset>")},
        HostileFormCase{"DatalistAtDepth4000", QStringLiteral("<div>").repeated(4000) + QStringLiteral("<datalist>"),
                        QStringLiteral("</datalist><input name=kept value=yes><input type=submit id=s>")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
