// Which control confirms a logout on the page a logout link led to, on
// pages as the engine parses them.
#include "session/LogoutConfirmation.h"

#include "ParsedPage.h"

#include <gtest/gtest.h>

namespace {

// The logout link every case is judged against; AtLogout, the address most pages are shown at, is
// this same address with a sectok=1 parameter added.
const QString LogoutAddress = QStringLiteral("http://forum.test/bbs/index.php?do=logout");

struct ConfirmationCase {
    const char* name;
    const char* pageAddress;
    const char* body;
    const char* pressed;  // the id of the control to press; null: none
};

// GoogleTest calls this to print a failing parameter, so a failure shows the case's name instead
// of its raw pointers.
void PrintTo(const ConfirmationCase& given, std::ostream* out)
{
    *out << given.name;
}

// Goes in front of every case's body, so each page also holds a submit button outside the
// confirmation that must never be chosen.
const char* const SearchForm = "<form action=search.php><input name=q><button id=search type=submit>搜索</button></form>";
const char* const AtLogout = "http://forum.test/bbs/index.php?do=logout&sectok=1";

// In the first case, the action's parameters come in another order than in LogoutAddress (sectok
// before do), and its button is still expected.
const ConfirmationCase ConfirmationCases[] = {
    {"AFormSubmittingToTheLogoutAddress", "http://forum.test/bbs/confirm.php",
     "<form method=post action=index.php?sectok=2&amp;do=logout><button id=yes type=submit>退出</button></form>", "yes"},
    {"TheOneFormPostingBackToTheLogoutPage", AtLogout,
     "<p>确定要退出吗？</p><form method=post action=''><input type=hidden name=sure value=1>"
     "<input id=yes type=submit value=确定></form>",
     "yes"},
    {"APostBackFormBesideASearchForm", AtLogout,
     "<form method=post action=index.php><input id=yes type=submit value=确定></form>", "yes"},
    {"TwoFormsPostingBackAskSomethingElse", AtLogout,
     "<form method=post action=index.php><input id=yes type=submit></form>"
     "<form method=post action=index.php><input id=no type=submit></form>",
     nullptr},
    {"NeverAFormHoldingAPassword", AtLogout,
     "<form method=post action=index.php?do=logout><input type=password name=password>"
     "<input id=yes type=submit></form>",
     nullptr},
    {"NeverAFormOfAnotherSite", AtLogout,
     "<form method=post action=http://elsewhere.test/bbs/index.php?do=logout><input id=yes type=submit></form>",
     nullptr},
    {"NotAFormWithoutASubmitControl", AtLogout, "<form method=post action=index.php?do=logout><input name=x></form>",
     nullptr},
    {"APageWithoutAConfirmation", "http://forum.test/bbs/index.php", "<p>您已退出</p>", nullptr},
};

class LogoutConfirmationTest : public ::testing::TestWithParam<ConfirmationCase> {};

}  // namespace

TEST_P(LogoutConfirmationTest, PressesTheConfirmationAPersonWould)
{
    const ConfirmationCase& given = GetParam();
    // The page's own address is also the parse address, so relative and empty form actions resolve
    // against it.
    const testing_support::ParsedPage page(QStringLiteral("<html><body>") + QString::fromUtf8(SearchForm)
                                               + QString::fromUtf8(given.body) + QStringLiteral("</body></html>"),
                                           QString::fromUtf8(given.pageAddress));
    const browser::Element* pressed =
        session::findLogoutConfirmation(*page.document, QUrl(QString::fromUtf8(given.pageAddress)), QUrl(LogoutAddress));

    // Compared as element pointers, so the very control with that id must be returned, not just an
    // equal one.
    if (given.pressed)
        EXPECT_EQ(pressed, page.byId(QString::fromUtf8(given.pressed)));
    else
        EXPECT_EQ(pressed, nullptr);
}

// Each case's name becomes its test name, so names must stay unique and usable as identifiers.
INSTANTIATE_TEST_SUITE_P(Pages, LogoutConfirmationTest, ::testing::ValuesIn(ConfirmationCases),
                         [](const auto& info) { return std::string(info.param.name); });
