/*
 * Checks session().onLoginButton in each SessionState against the exact list of events the fixture
 * records. An empty account or password box only sets the status to the incomplete text, whatever
 * the state, and keeps the state, the boxes, keepAlive, outcomePoll and the message boxes as they
 * were. Filled boxes, blanks included, press the page's BUTTON and move to LoggingIn when
 * LoggedOut, are ignored when LoggingIn, and ask for a logout confirmation when Online, which the
 * queued answer 0 cancels. A missing document, or a button that refuses the click, throws
 * ProgramEnded after the unexpected error is shown, and the state stays LoggedOut with outcomePoll
 * off.
 */
#include "SessionFixture.h"

namespace session_tests {
namespace {

// All three states, crossed by Combine with the three box pairs below, give nine incomplete-input
// cases.
const SessionState States[] = {SessionState::LoggedOut, SessionState::LoggingIn, SessionState::Online};

// Either box empty: only the status text changes, in every state.
struct IncompleteBoxes {
    // A default-constructed QString stands for an empty box in either field.
    QString account;
    QString password;
};

class IncompleteInputClick : public SessionTest,
                             public ::testing::WithParamInterface<std::tuple<SessionState, IncompleteBoxes>> {};

TEST_P(IncompleteInputClick, OnlyShowsThatTheInputIsIncomplete)
{
    const auto& [state, boxes] = GetParam();
    enterState(state, boxes.account, boxes.password);
    // keepAlive runs only when Online and outcomePoll in every state but LoggedOut, so the checks
    // after the click can show that both were left as they were.
    keepAlive.setEnabled(state == SessionState::Online);
    outcomePoll.setEnabled(state != SessionState::LoggedOut);
    FakeDocument& page = forum.show();
    page.addElement(QStringLiteral("INPUT"), QStringLiteral("username"));
    page.addElement(QStringLiteral("BUTTON"));

    session().onLoginButton();

    // There is one status event and nothing else: no click, no state event and no message box.
    EXPECT_EQ(events(), QStringList{QStringLiteral("status:") + texts::StatusIncomplete});
    EXPECT_EQ(view.state, state);
    EXPECT_EQ(view.account, boxes.account);
    EXPECT_EQ(view.passwordText, boxes.password);
    EXPECT_EQ(keepAlive.isEnabled(), state == SessionState::Online);
    EXPECT_EQ(outcomePoll.isEnabled(), state != SessionState::LoggedOut);
    EXPECT_TRUE(desktop.messageBoxes.empty());
}

INSTANTIATE_TEST_SUITE_P(EveryState, IncompleteInputClick,
                         ::testing::Combine(::testing::ValuesIn(States),
                                            ::testing::Values(IncompleteBoxes{QString(), QStringLiteral("pw")},
                                                              IncompleteBoxes{QStringLiteral("Abc"), QString()},
                                                              IncompleteBoxes{QString(), QString()})));

// Both boxes filled (blanks count as filled): what the click does by state.
struct FilledClickCase {
    SessionState state;
    QString account;
    QString password;
    SessionState stateAfter;
    QStringList expectedEvents;
};

class FilledInputClick : public SessionTest, public ::testing::WithParamInterface<FilledClickCase> {};

TEST_P(FilledInputClick, ActsAccordingToTheState)
{
    const FilledClickCase& row = GetParam();
    enterState(row.state, row.account, row.password);
    FakeDocument& page = forum.show();
    page.addElement(QStringLiteral("BUTTON"));
    desktop.queueAnswer(0);  // a logout confirmation is cancelled

    session().onLoginButton();

    EXPECT_EQ(events(), row.expectedEvents);
    EXPECT_EQ(view.state, row.stateAfter);
    // outcomePoll ends up on only for a login submitted from LoggedOut; the LoggingIn rows and the
    // cancelled Online rows leave it off.
    EXPECT_EQ(outcomePoll.isEnabled(), row.state == SessionState::LoggedOut);
}

// A submit reports the click first, then the status text, then the new state.
const QStringList Submitted = {QStringLiteral("click:BUTTON"), QStringLiteral("status:") + texts::StatusLoggingIn,
                               stateEvent(SessionState::LoggingIn)};
const QStringList LogoutConfirmationAsked = {QStringLiteral("messageBox:") + texts::LogoutConfirmTitle};

// Two rows per state, one with letters and one with blanks, show that whitespace-only text passes
// the filled check.
INSTANTIATE_TEST_SUITE_P(
    ByState, FilledInputClick,
    ::testing::Values(
        // A login click ends in LoggingIn and never reaches the logout branch.
        FilledClickCase{SessionState::LoggedOut, QStringLiteral("Abc"), QStringLiteral("pw"), SessionState::LoggingIn, Submitted},
        FilledClickCase{SessionState::LoggedOut, QStringLiteral(" "), QStringLiteral("  "), SessionState::LoggingIn, Submitted},
        FilledClickCase{SessionState::LoggingIn, QStringLiteral("Abc"), QStringLiteral("pw"), SessionState::LoggingIn, {}},
        FilledClickCase{SessionState::LoggingIn, QStringLiteral(" "), QStringLiteral(" "), SessionState::LoggingIn, {}},
        FilledClickCase{SessionState::Online, QStringLiteral("Abc"), QStringLiteral("pw"), SessionState::Online,
                        LogoutConfirmationAsked},
        FilledClickCase{SessionState::Online, QStringLiteral(" "), QStringLiteral(" "), SessionState::Online,
                        LogoutConfirmationAsked}));

// The click has no failure handling of its own.
struct FailingClickCase {
    const char* name;
    void (*arrange)(FakeBrowser& forum);
    QString description;
};

class FailingLoginClick : public SessionTest, public ::testing::WithParamInterface<FailingClickCase> {};

TEST_P(FailingLoginClick, ShowsTheDescriptionAndEndsTheProgram)
{
    enterState(SessionState::LoggedOut);
    GetParam().arrange(forum);

    EXPECT_THROW(session().onLoginButton(), ProgramEnded);

    // ASSERT_NO_FATAL_FAILURE stops the test if the helper finds a wrong error description or none
    // at all.
    ASSERT_NO_FATAL_FAILURE(expectUnexpectedError(GetParam().description));
    // The state and outcomePoll are as they were before the click, so no part of the submit took
    // effect.
    EXPECT_EQ(view.state, SessionState::LoggedOut);
    EXPECT_FALSE(outcomePoll.isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FailingLoginClick,
    ::testing::Values(FailingClickCase{"NoDocument", [](FakeBrowser& forum) { forum.unload(); },
                                       QStringLiteral("no document is loaded")},
                      FailingClickCase{"ButtonRefusesTheClick",
                                       [](FakeBrowser& forum) {
                                           // addElement hands back the new button, so clickFails
                                           // marks the control that the click will press.
                                           forum.show().addElement(QStringLiteral("BUTTON")).clickFails = true;
                                       },
                                       QStringLiteral("the element cannot be clicked")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace session_tests
