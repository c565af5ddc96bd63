#include "SessionFixture.h"

#include "CapturedLog.h"

namespace session_tests {
namespace {

// Just after a login was submitted: LoggingIn, the answer timer on.
class LoginAnswerTest : public SessionTest {
protected:
    LoginAnswerTest()
    {
        enterState(SessionState::LoggingIn, QStringLiteral("Abc"), QStringLiteral("pw"));
        loginAnswer.setEnabled(true);
    }

    // The forum answers with a page of this text; it loads and settles.
    void answer(const QString& text)
    {
        forum.show().setText(text);
        complete();
    }

    // Starts from the login page instead, and sends a login from it.
    void loginPageShownAndLoggedIn()
    {
        enterState(SessionState::LoggedOut);
        loginPageShown();
        FakeDocument& loginPage = forum.show();
        loginPage.setText(Phrases.loginPage);
        loginPage.addLoginButton();
        logIn();
    }
};

struct OutcomeCase {
    const char* name;
    QString account;
    QString pageText;
    SessionState stateAfter;
    Outcome outcome;
    bool keepAliveOn;
    int loginPageRequests;
    int accountNameWanted;
};

const QString Welcome = Phrases.welcomeBack;
const QString WrongPassword = QStringLiteral("密码错误");
const QString EmptyCredentials = QStringLiteral("用户名或密码为空");
const QString LoginFailed = QStringLiteral("登录失败");

class AnswerOutcome : public LoginAnswerTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(AnswerOutcome, FollowsThePageText)
{
    const OutcomeCase& row = GetParam();
    enterState(SessionState::LoggingIn, row.account);

    answer(row.pageText);

    EXPECT_EQ(view.state, row.stateAfter);
    EXPECT_EQ(view.outcomes.size(), 1u);
    EXPECT_EQ(view.lastOutcome(), row.outcome);
    EXPECT_EQ(keepAlive.isEnabled(), row.keepAliveOn);
    EXPECT_EQ(events().count(QStringLiteral("navigate:") + forumLoginUrl), row.loginPageRequests);
    EXPECT_EQ(view.accountNameWantedCount, row.accountNameWanted);
    EXPECT_FALSE(loginAnswer.isEnabled()) << "an answer ends the wait for one";
}

INSTANTIATE_TEST_SUITE_P(
    Pages, AnswerOutcome,
    ::testing::Values(
        OutcomeCase{"WelcomeAndName", QStringLiteral("Abc"), Welcome + QStringLiteral(" Abc"), SessionState::Online,
                    Outcome::Accepted, true, 0, 0},
        OutcomeCase{"NameInsideOtherWords", QStringLiteral("Abc"), Welcome + QStringLiteral(" xxAbcyy"),
                    SessionState::Online, Outcome::Accepted, true, 0, 0},
        OutcomeCase{"WelcomeWithoutName", QStringLiteral("Abc"), Welcome + QStringLiteral(" Xyz"),
                    SessionState::LoggedOut, Outcome::Unrecognised, false, 1, 0},
        // Sites take and show names in any letter case.
        OutcomeCase{"NameInAnotherCase", QStringLiteral("Abc"), Welcome + QStringLiteral(" abc"), SessionState::Online,
                    Outcome::Accepted, true, 0, 0},
        OutcomeCase{"NameWithoutWelcome", QStringLiteral("Abc"), QStringLiteral("Abc"), SessionState::LoggedOut,
                    Outcome::Unrecognised, false, 1, 0},
        OutcomeCase{"WrongPassword", QStringLiteral("Abc"), WrongPassword, SessionState::LoggedOut, Outcome::Refused,
                    false, 1, 1},
        OutcomeCase{"EmptyCredentials", QStringLiteral("Abc"), EmptyCredentials, SessionState::LoggedOut,
                    Outcome::Refused, false, 1, 1},
        OutcomeCase{"LoginFailed", QStringLiteral("Abc"), LoginFailed, SessionState::LoggedOut, Outcome::Refused,
                    false, 1, 1},
        OutcomeCase{"SeveralFailurePhrasesFailOnce", QStringLiteral("Abc"),
                    WrongPassword + LoginFailed + EmptyCredentials, SessionState::LoggedOut, Outcome::Refused, false, 1,
                    1},
        // The member's signs outrank a failure phrase elsewhere on the page.
        OutcomeCase{"WelcomeAndAFailurePhrase", QStringLiteral("Abc"), Welcome + QStringLiteral(" Abc ") + WrongPassword,
                    SessionState::Online, Outcome::Accepted, true, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The answer is judged once, when its page has settled: not while it
// loads, and not again on later ticks.
TEST_F(LoginAnswerTest, TheAnswerIsJudgedOnceAfterItSettled)
{
    forum.show().setText(Welcome + QStringLiteral(" Abc"));
    load();
    EXPECT_TRUE(view.outcomes.empty());
    EXPECT_EQ(view.state, SessionState::LoggingIn);

    settle.fire();
    settle.fire();

    EXPECT_EQ(events(), (QStringList{outcomeEvent(Outcome::Accepted), stateEvent(SessionState::Online)}));
    EXPECT_EQ(keepAlive.periodsStarted, 1);
}

// Several loads in quick succession (a redirect, a meta refresh): the page
// judged is the newest, 3 s after it loaded.
TEST_F(LoginAnswerTest, ALaterLoadRestartsTheSettlingWait)
{
    forum.show().setText(QStringLiteral("正在跳转"));
    load();
    forum.show().setText(Welcome + QStringLiteral(" Abc"));
    load();
    EXPECT_EQ(settle.periodsStarted, 2);

    settle.fire();

    EXPECT_EQ(view.lastOutcome(), Outcome::Accepted);
}

// Nothing to read: the page changes nothing.
TEST_F(LoginAnswerTest, APageWithoutReadableTextChangesNothing)
{
    forum.unload();
    complete();
    forum.show().hasBody = false;
    complete();

    EXPECT_TRUE(events().isEmpty());
    EXPECT_EQ(view.state, SessionState::LoggingIn);
    EXPECT_TRUE(desktop.messageBoxes.empty());
}

// The refusal names the phrase that said so; the front end is asked for
// a new account last.
TEST_F(LoginAnswerTest, ARefusalReportsItsPhraseAndAsksForTheAccountLast)
{
    answer(WrongPassword);

    EXPECT_EQ(events().last(), QStringLiteral("accountNameWanted"));
    EXPECT_EQ(view.outcomes.back().detail, WrongPassword);
    EXPECT_EQ(view.state, SessionState::LoggedOut);
    EXPECT_TRUE(desktop.messageBoxes.empty());
}

// The forum answers the session's own login with a page that neither
// greets the account nor refuses it: reported as not understood, quoting
// the page, instead of waited on for a minute.
struct UnrecognisedCase {
    const char* name;
    QString answer;
    QString keyNamed = QStringLiteral("check welcome-phrases (now: 欢迎回来) in the [forum] section");  // by the log line
};

class UnrecognisedAnswer : public LoginAnswerTest, public ::testing::WithParamInterface<UnrecognisedCase> {};

TEST_P(UnrecognisedAnswer, IsReportedWithTheStartOfThePage)
{
    testing_support::CapturedLog log;
    loginPageShownAndLoggedIn();

    answer(GetParam().answer);

    EXPECT_EQ(view.lastOutcome(), Outcome::Unrecognised);
    EXPECT_EQ(view.outcomes.back().detail, GetParam().answer);
    EXPECT_EQ(view.state, SessionState::LoggedOut);
    EXPECT_EQ(events().last(), QStringLiteral("navigate:") + forumLoginUrl);
    EXPECT_FALSE(retry.isEnabled());
    EXPECT_TRUE(log.contains(GetParam().keyNamed)) << log.lines().join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Answers, UnrecognisedAnswer,
    ::testing::Values(UnrecognisedCase{"StaleForm", QStringLiteral("表单验证串不符，请返回重新提交。")},
                      UnrecognisedCase{"TheLoginFormAgain", QStringLiteral("用户名 密码 找回密码")},
                      UnrecognisedCase{"ServerError", QStringLiteral("Internal Server Error")},
                      // A forum that greets by nickname: the profile's switch is named.
                      UnrecognisedCase{"AWelcomeWithoutTheAccountName", Phrases.welcomeBack + QStringLiteral("，小德"),
                                       QStringLiteral("it shows 欢迎回来 but not the account name; check "
                                                      "welcome-names-account in the [forum] section")}),
    [](const auto& info) { return std::string(info.param.name); });

// A long page is quoted by its start only, on one line.
TEST_F(LoginAnswerTest, AnUnrecognisedAnswerIsQuotedByItsStartOnly)
{
    loginPageShownAndLoggedIn();

    answer(QStringLiteral("第一行\n") + QString(200, QLatin1Char('x')));

    ASSERT_EQ(view.lastOutcome(), Outcome::Unrecognised);
    EXPECT_TRUE(view.outcomes.back().detail.startsWith(QStringLiteral("第一行 xxx")));
    EXPECT_LE(view.outcomes.back().detail.size(), 81);
}

// The page the login was sent from, or a failed load, is no answer: the
// answer timer decides.
TEST_F(LoginAnswerTest, NoAnswerYetIsNotAnUnrecognisedOne)
{
    loginPageShownAndLoggedIn();
    complete();
    forum.show();  // an empty page: the load failed
    complete();

    EXPECT_TRUE(view.outcomes.empty());
    EXPECT_EQ(view.state, SessionState::LoggingIn);
    EXPECT_TRUE(loginAnswer.isEnabled());
}

}  // namespace
}  // namespace session_tests
