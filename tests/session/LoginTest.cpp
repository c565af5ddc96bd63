#include "SessionFixture.h"

#include <QCoreApplication>

#include <algorithm>

namespace session_tests {
namespace {

class LoginSubmissionTest : public SessionTest {
protected:
    LoginSubmissionTest() { loginPageShown(); }

    void logInAbc() { logIn(QStringLiteral("Abc"), QStringLiteral("s3cret")); }

    int pressed = -1;  // the button a page recorded as pressed
};

// One element on the login page: is it written, and with what?
struct FieldCase {
    const char* name;
    QString tag;
    QString fieldName;
    std::optional<QString> expectedValue;  // nullopt: never written
    QString type = QStringLiteral("text");  // the control type the browser reports
};

const QString Password = QStringLiteral("password");
const QString Hidden = QStringLiteral("hidden");

class LoginFormField : public LoginSubmissionTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(LoginFormField, IsFilledOnlyWhenAnInputWithTheExactName)
{
    FakeDocument& page = forum.show();
    FakeElement& field = page.addElement(GetParam().tag, GetParam().fieldName);
    field.type = GetParam().type;
    page.addLoginButton();

    logInAbc();

    if (GetParam().expectedValue) {
        EXPECT_EQ(field.fieldValue, *GetParam().expectedValue);
        EXPECT_EQ(field.valueWrites, 1);
    } else {
        EXPECT_EQ(field.valueWrites, 0);
    }
    EXPECT_EQ(view.state, SessionState::LoggingIn);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, LoginFormField,
    ::testing::Values(
        FieldCase{"UpperCaseInputAccount", QStringLiteral("INPUT"), QStringLiteral("username"), QStringLiteral("Abc")},
        FieldCase{"UpperCaseInputPassword", QStringLiteral("INPUT"), QStringLiteral("password"), QStringLiteral("s3cret"),
                  Password},
        FieldCase{"LowerCaseTagIsAnInput", QStringLiteral("input"), QStringLiteral("username"), QStringLiteral("Abc")},
        FieldCase{"MixedCaseTagIsAnInput", QStringLiteral("Input"), QStringLiteral("password"), QStringLiteral("s3cret"),
                  Password},
        // The password goes only into a box that masks it: never into a
        // visible text field or a hidden one that a page could send anywhere.
        FieldCase{"TextInputNamedPassword", QStringLiteral("INPUT"), QStringLiteral("password"), std::nullopt},
        FieldCase{"HiddenInputNamedPassword", QStringLiteral("INPUT"), QStringLiteral("password"), std::nullopt, Hidden},
        FieldCase{"NameInAnotherCase", QStringLiteral("INPUT"), QStringLiteral("Username"), std::nullopt},
        FieldCase{"PasswordNameInAnotherCase", QStringLiteral("INPUT"), QStringLiteral("PASSWORD"), std::nullopt,
                  Password},
        FieldCase{"OtherInput", QStringLiteral("INPUT"), QStringLiteral("email"), std::nullopt},
        FieldCase{"TextareaNamedUsername", QStringLiteral("TEXTAREA"), QStringLiteral("username"), std::nullopt},
        FieldCase{"SelectNamedPassword", QStringLiteral("SELECT"), QStringLiteral("password"), std::nullopt, Password}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginSubmissionTest, FillsEveryAccountAndPasswordInputOfThePage)
{
    FakeDocument& page = forum.show();
    std::vector<FakeElement*> accounts;
    std::vector<FakeElement*> passwords;
    for (int form = 0; form < 3; ++form) {
        page.addElement(QStringLiteral("FORM"));
        accounts.push_back(&page.addElement(QStringLiteral("INPUT"), QStringLiteral("username")));
        passwords.push_back(&page.addElement(QStringLiteral("INPUT"), QStringLiteral("password")));
        passwords.back()->type = Password;
    }
    page.addLoginButton();

    logInAbc();

    for (const FakeElement* account : accounts)
        EXPECT_EQ(account->fieldValue, QStringLiteral("Abc"));
    for (const FakeElement* password : passwords)
        EXPECT_EQ(password->fieldValue, QStringLiteral("s3cret"));
}

// With no button to press, nothing is sent: the login ends at once,
// reported, instead of waiting a minute for an answer that cannot come.
TEST_F(LoginSubmissionTest, APageWithoutAButtonSendsNothing)
{
    forum.show();

    logInAbc();

    EXPECT_EQ(view.lastOutcome(), Outcome::NotSent);
    EXPECT_EQ(view.state, SessionState::LoggedOut);
    EXPECT_FALSE(loginAnswer.isEnabled());
}

TEST_F(LoginSubmissionTest, SubmitsThenStartsTheWatcherThenShowsTheNewState)
{
    FakeDocument& page = forum.show();
    page.addLoginButton();

    logInAbc();

    EXPECT_EQ(events(), (QStringList{QStringLiteral("click:BUTTON"), stateEvent(SessionState::LoggingIn)}));
    EXPECT_TRUE(loginAnswer.isEnabled());
    EXPECT_EQ(loginAnswer.periodsStarted, 1);
}

// Big pages are scanned to their last element, beyond what a 16-bit index holds.
class LoginPageSize : public LoginSubmissionTest, public ::testing::WithParamInterface<int> {};

TEST_P(LoginPageSize, IsScannedToItsLastElement)
{
    const int elementCount = GetParam();
    FakeDocument& page = forum.show();
    page.addLoginButton();
    for (int index = 3; index < elementCount - 2; ++index)
        page.addElement(QStringLiteral("DIV"));
    FakeElement& account = page.addElement(QStringLiteral("INPUT"), QStringLiteral("username"));
    FakeElement& password = page.addElement(QStringLiteral("INPUT"), QStringLiteral("password"));
    password.type = Password;
    ASSERT_EQ(page.all().length(), elementCount);

    logInAbc();

    EXPECT_EQ(account.fieldValue, QStringLiteral("Abc"));
    EXPECT_EQ(password.fieldValue, QStringLiteral("s3cret"));
    EXPECT_EQ(view.state, SessionState::LoggingIn);
    EXPECT_EQ(desktop.endStatus, -1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LoginPageSize, ::testing::Values(32767, 32768, 40000));

// Which BUTTON the login presses. A page is described by its buttons: the
// form each belongs to (0: none), whether it submits, and which forms hold a
// password input.
struct ButtonChoiceCase {
    const char* name;
    std::vector<std::pair<int, bool>> buttons;  // form, submits
    std::vector<int> formsWithPassword;
    int pressed;  // index among the buttons; -1: none
};

class LoginButtonChoice : public LoginSubmissionTest, public ::testing::WithParamInterface<ButtonChoiceCase> {};

TEST_P(LoginButtonChoice, PressesTheSubmitButtonOfTheFormHoldingThePassword)
{
    const ButtonChoiceCase& row = GetParam();
    FakeDocument& page = forum.show();
    std::vector<FakeElement*> forms;
    for (int form = 1; form <= 3; ++form)
        forms.push_back(&page.addElement(QStringLiteral("FORM")));
    for (int form : row.formsWithPassword) {
        FakeElement& password = page.addElement(QStringLiteral("INPUT"), QStringLiteral("password"));
        password.type = Password;
        password.owner = forms[std::size_t(form - 1)];
    }
    std::vector<FakeElement*> buttons;
    for (const auto& [form, submits] : row.buttons) {
        FakeElement& button = page.addElement(QStringLiteral("BUTTON"));
        button.owner = form == 0 ? nullptr : forms[std::size_t(form - 1)];
        button.submits = submits;
        button.onClick = [&buttons, &button, this] {
            pressed = int(std::find(buttons.begin(), buttons.end(), &button) - buttons.begin());
        };
        buttons.push_back(&button);
    }

    logInAbc();

    EXPECT_EQ(pressed, row.pressed);
    EXPECT_EQ(view.state, row.pressed < 0 ? SessionState::LoggedOut : SessionState::LoggingIn);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, LoginButtonChoice,
    ::testing::Values(
        // A search form with its own button comes before the login form.
        ButtonChoiceCase{"SearchFormFirst", {{1, true}, {2, true}}, {2}, 1},
        ButtonChoiceCase{"PlainButtonOfTheLoginFormIsSkipped", {{1, true}, {2, false}, {2, true}}, {2}, 2},
        // Nothing outside the login form is pressed: another form may post anywhere.
        ButtonChoiceCase{"NoPasswordAnywherePressesNothing", {{1, true}, {2, true}}, {}, -1},
        ButtonChoiceCase{"NoSubmitButtonInTheLoginFormPressesNothing", {{1, true}, {2, false}}, {2}, -1},
        ButtonChoiceCase{"ButtonsOutsideAnyFormAreNotPressed", {{0, true}, {0, true}}, {1}, -1},
        ButtonChoiceCase{"NoButtonPressesNothing", {}, {1}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// The engine refuses to send a form that would carry the password where it
// must not go: nothing is waited for, and the user sees the login fail.
TEST_F(LoginSubmissionTest, ARefusedSubmissionShowsTheLoginFailedAndStaysLoggedOut)
{
    FakeDocument& page = forum.show();
    page.addLoginButton().onClick = [] {
        throw browser::SubmissionRefused("the form would send the password to another host");
    };

    logInAbc();

    EXPECT_EQ(view.lastOutcome(), Outcome::NotSent);
    EXPECT_EQ(view.outcomes.back().detail, QStringLiteral("the form would send the password to another host"));
    EXPECT_EQ(view.state, SessionState::LoggedOut);
    EXPECT_FALSE(loginAnswer.isEnabled());
    EXPECT_EQ(desktop.endStatus, -1);
    EXPECT_TRUE(desktop.messageBoxes.empty());
}

}  // namespace
}  // namespace session_tests

namespace session_tests {
namespace {

// A login asked for before the forum's login page is there (the keyring's
// at start-up, the service's) waits for it, and goes out once it loads.
class LoginBeforeTheLoginPage : public SessionTest {
protected:
    void showLoginPage()
    {
        FakeDocument& page = forum.show();
        page.setText(Phrases.loginPage);
        FakeElement& password = page.addElement(QStringLiteral("INPUT"), QStringLiteral("password"));
        password.type = QStringLiteral("password");
        passwordField = &password;
        page.addLoginButton();
    }

    FakeElement* passwordField = nullptr;
};

TEST_F(LoginBeforeTheLoginPage, GoesOutOnceTheLoginPageIsShown)
{
    logIn(QStringLiteral("Abc"), QStringLiteral("s3cret"));
    EXPECT_EQ(view.state, SessionState::LoggedOut);
    EXPECT_FALSE(events().join(QLatin1Char('\n')).contains(QStringLiteral("click:")));

    showLoginPage();
    load(forumLoginUrl);
    EXPECT_EQ(view.state, SessionState::LoggedOut) << "not before the page has settled";
    settle.fire();

    EXPECT_EQ(passwordField->fieldValue, QStringLiteral("s3cret"));
    EXPECT_EQ(events().count(QStringLiteral("click:BUTTON")), 1);
    EXPECT_EQ(view.state, SessionState::LoggingIn);
}

TEST_F(LoginBeforeTheLoginPage, AnotherLoginWhileOneIsMadeIsDropped)
{
    loginPageShown();
    showLoginPage();
    logIn(QStringLiteral("Abc"), QStringLiteral("s3cret"));

    logIn(QStringLiteral("Xyz"), QStringLiteral("other"));

    EXPECT_EQ(events().count(QStringLiteral("click:BUTTON")), 1);
    EXPECT_EQ(passwordField->fieldValue, QStringLiteral("s3cret"));
}

// A login page that cannot be filled in (the engine fails on it) ends the
// waiting login with a reason instead of an escaping error.
TEST_F(LoginBeforeTheLoginPage, APageThatCannotBeFilledInEndsTheLoginNotSent)
{
    logIn();
    FakeDocument& page = forum.show();
    page.setText(Phrases.loginPage);
    page.addLoginButton().clickFails = true;

    complete(forumLoginUrl);

    EXPECT_EQ(view.lastOutcome(), Outcome::NotSent);
    EXPECT_EQ(view.state, SessionState::LoggedOut);
    EXPECT_EQ(desktop.endStatus, -1);
}

}  // namespace
}  // namespace session_tests
