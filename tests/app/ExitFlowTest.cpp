// The close confirmation: what each session state and answer lead to.
#include "FakePlatform.h"
#include "app/ExitFlow.h"

#include <gtest/gtest.h>

#include <stdexcept>

using testing_support::FakePlatform;
using testing_support::ProgramEnded;

namespace {

constexpr int Cancel = 2;
constexpr int BoxClosed = 0;

using session::SessionState;

struct CloseCase {
    const char* name;
    SessionState state;
    int answer;
    bool mayClose;          // the window closes and the program ends normally
    bool loggedOutAndEnded; // the session's logout on the way out, then the program ended with status 0
};

const CloseCase CloseCases[] = {
    {"LoggedOutOk", SessionState::LoggedOut, platform::MessageBoxOk, true, false},
    {"LoggedOutCancel", SessionState::LoggedOut, Cancel, false, false},
    {"LoggingInOk", SessionState::LoggingIn, platform::MessageBoxOk, false, true},
    {"LoggingInCancel", SessionState::LoggingIn, Cancel, false, false},
    {"OnlineOk", SessionState::Online, platform::MessageBoxOk, false, true},
    {"OnlineCancel", SessionState::Online, Cancel, false, false},
    {"OnlineBoxClosed", SessionState::Online, BoxClosed, false, false},
    {"ReconnectingOk", SessionState::Reconnecting, platform::MessageBoxOk, false, true},
};

struct ExitFlowHarness {
    FakePlatform platform;
    SessionState state = SessionState::LoggedOut;
    std::function<SessionState()> readState = [this] { return state; };
    // The forum answers the logout at once, unless a test keeps the answer.
    app::ExitFlow::LogOutNow logOutNow = [this](std::function<void(session::LogoutResult)> done) {
        platform.events.append(QStringLiteral("logOutNow"));
        done(session::LogoutResult::Confirmed);
    };
    app::ExitFlow flow{platform, [this] { return readState(); },
                       [this](std::function<void(session::LogoutResult)> done) { logOutNow(std::move(done)); }};
    bool ended = false;

    // Runs the close request; returns whether the window may close.
    bool requestClose()
    {
        try {
            return flow.confirmClose();
        } catch (const ProgramEnded&) {
            ended = true;
            return false;
        }
    }
};

class ExitFlowCases : public ::testing::TestWithParam<CloseCase> {};

}  // namespace

TEST_P(ExitFlowCases, AnswerAndStateDecideTheWayOut)
{
    const CloseCase& c = GetParam();
    ExitFlowHarness harness;
    harness.state = c.state;
    harness.platform.queueAnswer(c.answer);

    EXPECT_EQ(harness.requestClose(), c.mayClose);

    ASSERT_EQ(harness.platform.messageBoxes.size(), 1u);
    const auto& box = harness.platform.messageBoxes.front();
    EXPECT_EQ(box.text, QStringLiteral("您是否确定退出?"));
    EXPECT_EQ(box.title, QStringLiteral("退出提示"));
    EXPECT_EQ(box.buttons, platform::MessageButtons::OkCancel);

    EXPECT_EQ(harness.ended, c.loggedOutAndEnded);
    const QStringList expected = c.loggedOutAndEnded
        ? QStringList{QStringLiteral("messageBox:退出提示"), QStringLiteral("logOutNow"), QStringLiteral("end:0")}
        : QStringList{QStringLiteral("messageBox:退出提示")};
    EXPECT_EQ(harness.platform.events, expected);
}

INSTANTIATE_TEST_SUITE_P(ExitFlow, ExitFlowCases, ::testing::ValuesIn(CloseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExitFlow, ReadsTheStateAfterTheAnswer)
{
    // The login finished while the box was open: the program logs out.
    ExitFlowHarness harness;
    harness.state = SessionState::LoggedOut;
    harness.platform.queueAnswer(platform::MessageBoxOk);
    harness.readState = [&harness] {
        return harness.platform.messageBoxes.empty() ? harness.state : SessionState::Online;
    };

    EXPECT_FALSE(harness.requestClose());
    EXPECT_TRUE(harness.ended);
    EXPECT_TRUE(harness.platform.events.contains(QStringLiteral("logOutNow")));
}

// The window stays up, and answers, until the forum has answered the
// logout; a logout that did not take ends the program normally all the same
// (the session has logged why).
TEST(ExitFlow, TheProgramEndsOnceTheLogoutIsAnswered)
{
    ExitFlowHarness harness;
    harness.state = SessionState::Online;
    std::function<void(session::LogoutResult)> answer;
    harness.logOutNow = [&answer](std::function<void(session::LogoutResult)> done) { answer = std::move(done); };

    EXPECT_FALSE(harness.requestClose());
    EXPECT_FALSE(harness.ended);
    ASSERT_TRUE(answer);

    EXPECT_THROW(answer(session::LogoutResult::NotConfirmed), ProgramEnded);
    EXPECT_EQ(harness.platform.endStatus, 0);
    EXPECT_EQ(harness.platform.messageBoxes.size(), 1u);
}
