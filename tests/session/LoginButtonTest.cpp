// Which control a login presses, on pages as the engine parses them.
#include "session/LoginButton.h"

#include "ParsedPage.h"

#include <gtest/gtest.h>

namespace {

// One page fragment, placed after the search form, and the control expected to be pressed on it.
struct PageCase {
    const char* name;
    const char* body;
    const char* pressed;  // the id of the control pressed; null: none (the login is not sent)
};

// Makes gtest print a case as its name in failure messages.
void PrintTo(const PageCase& given, std::ostream* out)
{
    *out << given.name;
}

// This form goes before every body, so each case also shows that the search form's own submit
// button is not the one pressed.
const char* const SearchForm = "<form action=search.php><input name=srchtxt><button id=search type=submit>搜索</button></form>";

// Every row with a null expectation lacks either a form with a password input or a submit control
// inside such a form.
const PageCase PageCases[] = {
    {"TheLoginFormsButtonAfterASearchForm",
     "<form action=login.php><input type=password name=password><button id=login type=submit>登录</button></form>",
     "login"},
    {"AnInputSubmitWhenTheLoginFormHasNoButton",
     "<form action=login.php><input type=password name=password>"
     "<input id=login type=submit name=loginsubmit value=登录></form>",
     "login"},
    {"AnImageInput",
     "<form action=login.php><input type=password name=password><input id=login type=image src=login.gif></form>",
     "login"},
    {"AButtonWinsOverAnEarlierInputSubmit",
     "<form action=login.php><input type=password name=password><input id=reset type=submit name=other>"
     "<button id=login type=submit>登录</button></form>",
     "login"},
    {"APlainButtonOfTheLoginFormIsPassedOver",
     "<form action=login.php><input type=password name=password><button type=button>显示密码</button>"
     "<input id=login type=submit value=登录></form>",
     "login"},
    {"AFormWrittenInsideATable",
     "<table><form action=login.php><tr><td><input type=password name=password></td>"
     "<td><input id=login type=submit value=登录></td></tr></form></table>",
     "login"},
    // Nothing outside the login form is pressed, not even the page's only button.
    {"AnInputSubmitOfAnotherFormIsNotPressed",
     "<form action=login.php><input type=password name=password></form>"
     "<form action=other.php><input id=other type=submit></form>",
     nullptr},
    {"AButtonOfAnotherFormPostingElsewhereIsNotPressed",
     "<form action=login.php><input name=username><input type=password name=password></form>"
     "<form method=post action=http://elsewhere.example/other><button id=other type=submit>Go</button></form>",
     nullptr},
    {"AButtonOutsideAnyForm",
     "<form action=login.php><input type=password name=password></form><button id=loose type=submit>登录</button>",
     nullptr},
    {"WithoutALoginFormNothing", "<form action=login.php><input type=submit id=input></form>", nullptr},
    {"APlainButtonOfTheLoginFormIsNoSubmitControl",
     "<form><input type=password name=password><input type=button value=登录></form>", nullptr},
};

class LoginButtonTest : public ::testing::TestWithParam<PageCase> {};

}  // namespace

TEST_P(LoginButtonTest, PressesTheLoginFormsSubmitControl)
{
    // The page is the search form followed by the case's body, wrapped in html and body tags and
    // parsed as the engine would parse it.
    const testing_support::ParsedPage page(QStringLiteral("<html><body>") + QString::fromUtf8(SearchForm)
                                           + QString::fromUtf8(GetParam().body) + QStringLiteral("</body></html>"));
    // findLoginButton returns null when no control is to be pressed.
    const browser::Element* pressed = session::findLoginButton(*page.document);
    if (!GetParam().pressed) {
        // The message is built only when the check fails, that is when pressed is not null, so it
        // names the tag chosen by mistake.
        EXPECT_EQ(pressed, nullptr) << pressed->tagName().toStdString();
        return;
    }
    // Reports a missing control as a failure of its own before the identity check.
    ASSERT_NE(pressed, nullptr);
    // Compares addresses: the control must be the very element with the expected id, not merely
    // one like it.
    EXPECT_EQ(pressed, page.byId(QString::fromUtf8(GetParam().pressed)));
}

// Test names come from the name field of each case.
INSTANTIATE_TEST_SUITE_P(Pages, LoginButtonTest, ::testing::ValuesIn(PageCases),
                         [](const auto& info) { return std::string(info.param.name); });
