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

struct CloseCase {
    const char* name;
    const char16_t* state;  // Command1's caption
    int answer;
    bool mayClose;          // the window closes and the program ends normally
    bool loggedOutAndEnded; // scan, 3000 ms, program ended with status 0
};

const CloseCase CloseCases[] = {
    {"LoggedOutOk", u"登录", platform::MessageBoxOk, true, false},
    {"LoggedOutCancel", u"登录", Cancel, false, false},
    {"LoggingInOk", u"稍候", platform::MessageBoxOk, false, true},
    {"LoggingInCancel", u"稍候", Cancel, false, false},
    {"OnlineOk", u"取消", platform::MessageBoxOk, false, true},
    {"OnlineCancel", u"取消", Cancel, false, false},
    {"OnlineBoxClosed", u"取消", BoxClosed, false, false},
    {"OtherCaptionOk", u"登录 ", platform::MessageBoxOk, false, true},
};

struct ExitFlowHarness {
    FakePlatform platform;
    QString state;
    std::function<QString()> readState = [this] { return state; };
    app::ExitFlow flow{platform, [this] { return readState(); }};
    bool ended = false;

    ExitFlowHarness()
    {
        flow.setClickLogoutLinks([this] { platform.events.append(QStringLiteral("scan")); });
    }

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
    harness.state = QString::fromUtf16(c.state);
    harness.platform.queueAnswer(c.answer);

    EXPECT_EQ(harness.requestClose(), c.mayClose);

    ASSERT_EQ(harness.platform.messageBoxes.size(), 1u);
    const auto& box = harness.platform.messageBoxes.front();
    EXPECT_EQ(box.text, QStringLiteral("您是否确定退出?"));
    EXPECT_EQ(box.title, QStringLiteral("退出提示"));
    EXPECT_EQ(box.buttons, platform::MessageButtons::OkCancel);

    EXPECT_EQ(harness.ended, c.loggedOutAndEnded);
    const QStringList expected = c.loggedOutAndEnded
        ? QStringList{QStringLiteral("messageBox:退出提示"), QStringLiteral("scan"), QStringLiteral("sleep:3000"),
                      QStringLiteral("end:0")}
        : QStringList{QStringLiteral("messageBox:退出提示")};
    EXPECT_EQ(harness.platform.events, expected);
}

INSTANTIATE_TEST_SUITE_P(ExitFlow, ExitFlowCases, ::testing::ValuesIn(CloseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExitFlow, ReadsTheStateAfterTheAnswer)
{
    // The login finished while the box was open: the program logs out.
    ExitFlowHarness harness;
    harness.state = QStringLiteral("登录");
    harness.platform.queueAnswer(platform::MessageBoxOk);
    harness.readState = [&harness] {
        return harness.platform.messageBoxes.empty() ? harness.state : QStringLiteral("取消");
    };

    EXPECT_FALSE(harness.requestClose());
    EXPECT_TRUE(harness.ended);
    EXPECT_TRUE(harness.platform.events.contains(QStringLiteral("scan")));
}

TEST(ExitFlow, AFailingScanIsShownAndEndsTheProgramWithoutTheWait)
{
    ExitFlowHarness harness;
    harness.state = QStringLiteral("取消");
    harness.flow.setClickLogoutLinks([] { throw std::runtime_error("the forum page has no document"); });

    EXPECT_FALSE(harness.requestClose());

    EXPECT_TRUE(harness.ended);
    EXPECT_EQ(harness.platform.endStatus, 1);
    EXPECT_TRUE(harness.platform.sleeps.empty());
    ASSERT_EQ(harness.platform.messageBoxes.size(), 2u);
    EXPECT_EQ(harness.platform.messageBoxes[1].text, QStringLiteral("the forum page has no document"));
}
