/*
 * Tests that the login command fills the forum page's login fields and then submits it. Each test
 * builds a fake page with forum.show(), calls session.onCommand1Click(), and then checks three
 * things: the field values and their write counts, the order of recorded events, and the caption
 * and timer3. Parameterised suites cover which elements get written and pages with more than 32767
 * elements.
 */
#include "SessionFixture.h"

namespace session_tests {
namespace {

class LoginSubmissionTest : public SessionTest {
protected:
    // Every test starts logged out with account "Abc" and password "s3cret", the values the
    // matching inputs are expected to receive.
    LoginSubmissionTest() { enterState(texts::LoggedOut, QStringLiteral("Abc"), QStringLiteral("s3cret")); }
};

// One element on the login page: is it written, and with what?
struct FieldCase {
    const char* name;
    QString tag;
    QString fieldName;
    // With a value, the field must be written exactly once with it. With nullopt, valueWrites must
    // stay at zero.
    std::optional<QString> expectedValue;  // nullopt: never written
};

class LoginFormField : public LoginSubmissionTest, public ::testing::WithParamInterface<FieldCase> {};

// The cases show the tag is matched without regard to case (input, Input), while the name must
// match exactly. TEXTAREA and SELECT are left alone even with a matching name.
TEST_P(LoginFormField, IsFilledOnlyWhenAnInputWithTheExactName)
{
    FakeDocument& page = forum.show();
    FakeElement& field = page.addElement(GetParam().tag, GetParam().fieldName);
    // A BUTTON is added so the submission has an element to click.
    page.addElement(QStringLiteral("BUTTON"));

    session.onCommand1Click();

    if (GetParam().expectedValue) {
        EXPECT_EQ(field.value, *GetParam().expectedValue);
        EXPECT_EQ(field.valueWrites, 1);
    } else {
        EXPECT_EQ(field.valueWrites, 0);
    }
    // The caption turns to LoggingIn whether or not this field was written.
    EXPECT_EQ(view.caption, texts::LoggingIn);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, LoginFormField,
    ::testing::Values(
        FieldCase{"UpperCaseInputAccount", QStringLiteral("INPUT"), QStringLiteral("username"), QStringLiteral("Abc")},
        FieldCase{"UpperCaseInputPassword", QStringLiteral("INPUT"), QStringLiteral("password"), QStringLiteral("s3cret")},
        FieldCase{"LowerCaseTagIsAnInput", QStringLiteral("input"), QStringLiteral("username"), QStringLiteral("Abc")},
        FieldCase{"MixedCaseTagIsAnInput", QStringLiteral("Input"), QStringLiteral("password"), QStringLiteral("s3cret")},
        FieldCase{"NameInAnotherCase", QStringLiteral("INPUT"), QStringLiteral("Username"), std::nullopt},
        FieldCase{"PasswordNameInAnotherCase", QStringLiteral("INPUT"), QStringLiteral("PASSWORD"), std::nullopt},
        FieldCase{"OtherInput", QStringLiteral("INPUT"), QStringLiteral("email"), std::nullopt},
        FieldCase{"TextareaNamedUsername", QStringLiteral("TEXTAREA"), QStringLiteral("username"), std::nullopt},
        FieldCase{"SelectNamedPassword", QStringLiteral("SELECT"), QStringLiteral("password"), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginSubmissionTest, FillsEveryAccountAndPasswordInputOfThePage)
{
    FakeDocument& page = forum.show();
    std::vector<FakeElement*> accounts;
    std::vector<FakeElement*> passwords;
    // Three FORM elements, each followed by an account and a password input: all six must be
    // filled, not just the first pair.
    for (int form = 0; form < 3; ++form) {
        page.addElement(QStringLiteral("FORM"));
        accounts.push_back(&page.addElement(QStringLiteral("INPUT"), QStringLiteral("username")));
        passwords.push_back(&page.addElement(QStringLiteral("INPUT"), QStringLiteral("password")));
    }
    page.addElement(QStringLiteral("BUTTON"));

    session.onCommand1Click();

    for (const FakeElement* account : accounts)
        EXPECT_EQ(account->value, QStringLiteral("Abc"));
    for (const FakeElement* password : passwords)
        EXPECT_EQ(password->value, QStringLiteral("s3cret"));
}

// With nothing to fill and no button, the page is submitted all the same:
// the click reaches nothing and the session waits for the forum's answer.
TEST_F(LoginSubmissionTest, APageWithoutElementsIsStillSubmitted)
{
    forum.show();

    session.onCommand1Click();

    // The click on BUTTON elements is recorded even though the page holds none.
    EXPECT_EQ(events().first(), QStringLiteral("clickElements:BUTTON"));
    EXPECT_EQ(view.caption, texts::LoggingIn);
    EXPECT_TRUE(timer3.isEnabled());
}

TEST_F(LoginSubmissionTest, SubmitsThenStartsTheWatcherThenShowsTheNewState)
{
    FakeDocument& page = forum.show();
    page.addElement(QStringLiteral("BUTTON"));

    session.onCommand1Click();

    // The exact order is checked: click first, then label3, then the caption.
    EXPECT_EQ(events(), (QStringList{QStringLiteral("clickElements:BUTTON"),
                                     QStringLiteral("label3:") + texts::StatusLoggingIn,
                                     QStringLiteral("caption:") + texts::LoggingIn}));
    EXPECT_TRUE(timer3.isEnabled());
    // One click starts exactly one timer3 period.
    EXPECT_EQ(timer3.periodsStarted, 1);
}

// Big pages are scanned to their last element, beyond what a 16-bit index holds.
class LoginPageSize : public LoginSubmissionTest, public ::testing::WithParamInterface<int> {};

TEST_P(LoginPageSize, IsScannedToItsLastElement)
{
    const int elementCount = GetParam();
    FakeDocument& page = forum.show();
    page.addElement(QStringLiteral("BUTTON"));
    // This adds elementCount - 3 DIVs, so the BUTTON, the DIVs and the two inputs total
    // elementCount. For 32768 the password input lands at index 32767, the last one.
    for (int index = 1; index < elementCount - 2; ++index)
        page.addElement(QStringLiteral("DIV"));
    FakeElement& account = page.addElement(QStringLiteral("INPUT"), QStringLiteral("username"));
    FakeElement& password = page.addElement(QStringLiteral("INPUT"), QStringLiteral("password"));
    ASSERT_EQ(page.All().length(), elementCount);

    session.onCommand1Click();

    EXPECT_EQ(account.value, QStringLiteral("Abc"));
    EXPECT_EQ(password.value, QStringLiteral("s3cret"));
    EXPECT_EQ(view.caption, texts::LoggingIn);
    EXPECT_EQ(desktop.endStatus, -1);
}

// 32767 is the largest signed 16-bit index, while 32768 and 40000 push the inputs past it.
INSTANTIATE_TEST_SUITE_P(Sizes, LoginPageSize, ::testing::Values(32767, 32768, 40000));

}  // namespace
}  // namespace session_tests
