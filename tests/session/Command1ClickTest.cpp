/*
 * Checks what session.onCommand1Click does in each of the three states, which are told apart by
 * their captions, by comparing the events the fixture records with an exact list. With either box
 * empty, the click only sets label3 to the incomplete text and leaves the caption, the boxes, the
 * timers and the message boxes as they were. With both boxes filled, it presses the page's BUTTON
 * from LoggedOut and moves to LoggingIn, does nothing while LoggingIn, and asks for a logout
 * confirmation while Online, which the queued answer cancels. A missing document or a refused
 * click ends the program through ProgramEnded after the error is shown.
 */
#include "SessionFixture.h"

namespace session_tests {
namespace {

// enterState takes these captions as the state, and ValuesIn over all three with three box pairs
// gives nine cases.
const QString StateCaptions[] = {texts::LoggedOut, texts::LoggingIn, texts::Online};

// Either box empty: only the status text changes, in every state.
struct IncompleteBoxes {
    QString account;
    QString password;
};

class IncompleteInputClick : public SessionTest,
                             public ::testing::WithParamInterface<std::tuple<QString, IncompleteBoxes>> {};

TEST_P(IncompleteInputClick, OnlyShowsThatTheInputIsIncomplete)
{
    const auto& [caption, boxes] = GetParam();
    enterState(caption, boxes.account, boxes.password);
    // The timers start as each state would have them, timer2 only when Online and timer3 in every
    // state but LoggedOut, so the checks below show that the click left them unchanged.
    timer2.setEnabled(caption == texts::Online);
    timer3.setEnabled(caption != texts::LoggedOut);
    // A username input and a button give the click something to press, and the single expected
    // event proves that nothing was pressed.
    FakeDocument& page = forum.show();
    page.addElement(QStringLiteral("INPUT"), QStringLiteral("username"));
    page.addElement(QStringLiteral("BUTTON"));

    session.onCommand1Click();

    EXPECT_EQ(events(), QStringList{QStringLiteral("label3:") + texts::StatusIncomplete});
    EXPECT_EQ(view.caption, caption);
    EXPECT_EQ(view.account, boxes.account);
    EXPECT_EQ(view.password, boxes.password);
    EXPECT_EQ(timer2.isEnabled(), caption == texts::Online);
    EXPECT_EQ(timer3.isEnabled(), caption != texts::LoggedOut);
    EXPECT_TRUE(desktop.messageBoxes.empty());
}

INSTANTIATE_TEST_SUITE_P(EveryState, IncompleteInputClick,
                         ::testing::Combine(::testing::ValuesIn(StateCaptions),
                                            ::testing::Values(IncompleteBoxes{QString(), QStringLiteral("pw")},
                                                              IncompleteBoxes{QStringLiteral("Abc"), QString()},
                                                              IncompleteBoxes{QString(), QString()})));

// Both boxes filled (blanks count as filled): what the click does by state.
struct FilledClickCase {
    QString caption;
    QString account;
    QString password;
    QString captionAfter;
    QStringList expectedEvents;
};

class FilledInputClick : public SessionTest, public ::testing::WithParamInterface<FilledClickCase> {};

TEST_P(FilledInputClick, ActsAccordingToTheState)
{
    const FilledClickCase& row = GetParam();
    enterState(row.caption, row.account, row.password);
    FakeDocument& page = forum.show();
    page.addElement(QStringLiteral("BUTTON"));
    desktop.queueAnswer(0);  // a logout confirmation is cancelled

    session.onCommand1Click();

    EXPECT_EQ(events(), row.expectedEvents);
    EXPECT_EQ(view.caption, row.captionAfter);
    // Only the submit from LoggedOut leaves timer3 on; from LoggingIn and from a cancelled logout
    // it stays off.
    EXPECT_EQ(timer3.isEnabled(), row.caption == texts::LoggedOut);
}

// Order matters here: the button is pressed before the status text and the caption change.
const QStringList Submitted = {QStringLiteral("clickElements:BUTTON"), QStringLiteral("label3:") + texts::StatusLoggingIn,
                               QStringLiteral("caption:") + texts::LoggingIn};
// The confirmation is cancelled, so the box is the only event and the caption stays Online.
const QStringList LogoutConfirmationAsked = {QStringLiteral("messageBox:") + texts::LogoutConfirmTitle};

INSTANTIATE_TEST_SUITE_P(
    ByState, FilledInputClick,
    ::testing::Values(
        // A login click ends in LoggingIn and never reaches the logout branch.
        FilledClickCase{texts::LoggedOut, QStringLiteral("Abc"), QStringLiteral("pw"), texts::LoggingIn, Submitted},
        FilledClickCase{texts::LoggedOut, QStringLiteral(" "), QStringLiteral("  "), texts::LoggingIn, Submitted},
        FilledClickCase{texts::LoggingIn, QStringLiteral("Abc"), QStringLiteral("pw"), texts::LoggingIn, {}},
        FilledClickCase{texts::LoggingIn, QStringLiteral(" "), QStringLiteral(" "), texts::LoggingIn, {}},
        FilledClickCase{texts::Online, QStringLiteral("Abc"), QStringLiteral("pw"), texts::Online,
                        LogoutConfirmationAsked},
        FilledClickCase{texts::Online, QStringLiteral(" "), QStringLiteral(" "), texts::Online,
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
    enterState(texts::LoggedOut);
    GetParam().arrange(forum);

    EXPECT_THROW(session.onCommand1Click(), ProgramEnded);

    // ASSERT_NO_FATAL_FAILURE ends the test here if the helper's own assertions about the shown
    // error fail.
    ASSERT_NO_FATAL_FAILURE(expectUnexpectedError(GetParam().description));
    // The caption is still LoggedOut and timer3 is off, which shows that nothing after the failed
    // press took effect.
    EXPECT_EQ(view.caption, texts::LoggedOut);
    EXPECT_FALSE(timer3.isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FailingLoginClick,
    ::testing::Values(FailingClickCase{"NoDocument", [](FakeBrowser& forum) { forum.unload(); },
                                       QStringLiteral("no document is loaded")},
                      FailingClickCase{"ButtonRefusesTheClick",
                                       [](FakeBrowser& forum) {
                                           // addElement returns the new element, so clickFails is
                                           // set on the very button that the click will press.
                                           forum.show().addElement(QStringLiteral("BUTTON")).clickFails = true;
                                       },
                                       QStringLiteral("the element cannot be clicked")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace session_tests
