// Every close request of the window goes through the exit confirmation; the
// maker lines open the maker's home page.
#include "FrmhomeFixture.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>
#include <QTest>

using testing_support::ProgramEnded;

namespace {

constexpr int Cancel = 2;

struct CloseRequest {
    const char* name;
    std::function<void(FrmhomeFixture&)> request;
};

class FrmhomeCloseTest : public FrmhomeFixture, public ::testing::WithParamInterface<CloseRequest> {
protected:
    void SetUp() override { window.show(); }
    void request() { GetParam().request(*this); }
};

const CloseRequest CloseRequests[] = {
    {"CloseCommand", [](FrmhomeFixture& fixture) { fixture.window.close(); }},
    {"Command2", [](FrmhomeFixture& fixture) {
         QTest::mouseClick(fixture.control<QWidget>(QStringLiteral("Command2")), Qt::LeftButton);
     }},
};

}  // namespace

TEST_P(FrmhomeCloseTest, CancelKeepsTheWindowOpenAndUnchanged)
{
    window.setCommand1Caption(QStringLiteral("取消"));
    window.setText1(QStringLiteral("member"));
    window.timer2().setEnabled(true);
    platform.queueAnswer(Cancel);

    request();

    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.command1Caption(), QStringLiteral("取消"));
    EXPECT_EQ(window.text1(), QStringLiteral("member"));
    EXPECT_TRUE(window.timer2().isEnabled());
    ASSERT_EQ(platform.messageBoxes.size(), 1u);
    EXPECT_EQ(platform.messageBoxes[0].title, QStringLiteral("退出提示"));
    EXPECT_EQ(platform.endStatus, -1);
}

TEST_P(FrmhomeCloseTest, OkWhileLoggedOutClosesTheWindow)
{
    platform.queueAnswer(platform::MessageBoxOk);

    request();

    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(platform.messageBoxes.size(), 1u);
    EXPECT_TRUE(platform.sleeps.empty());
    EXPECT_EQ(platform.endStatus, -1);
}

INSTANTIATE_TEST_SUITE_P(Frmhome, FrmhomeCloseTest, ::testing::ValuesIn(CloseRequests),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrmhomeFixture, ConfirmedCloseWhileInTheTrayEndsTheProgram)
{
    window.show();
    window.setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(window.isHidden());
    platform.queueAnswer(platform::MessageBoxOk);

    // The close arrives from the event loop, as the end of the desktop
    // session would send it; the watchdog only ends a loop that would hang.
    QMetaObject::invokeMethod(&window, &QWidget::close, Qt::QueuedConnection);
    QTimer watchdog;
    watchdog.callOnTimeout([] { QCoreApplication::exit(99); });
    watchdog.start(10000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(platform.messageBoxes.size(), 1u);
}

TEST_F(FrmhomeFixture, ExitFlowReadsCommand1AndRunsTheWiredLogoutScan)
{
    int scans = 0;
    window.exitFlow().setClickLogoutLinks([&scans] { ++scans; });
    window.setCommand1Caption(QStringLiteral("稍候"));

    EXPECT_THROW(window.exitFlow().confirmClose(), ProgramEnded);

    EXPECT_EQ(scans, 1);
    EXPECT_EQ(platform.sleeps, std::vector<int>{3000});
    EXPECT_EQ(platform.endStatus, 0);
}

TEST_F(FrmhomeFixture, EachMakerLineOpensTheMakerHomePageOnEveryClick)
{
    window.show();
    for (int index = 0; index < 3; ++index) {
        auto* label = control<QWidget>(QStringLiteral("lblmsg2(%1)").arg(index));
        EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(label, Qt::LeftButton);
        QTest::mouseClick(label, Qt::LeftButton);
    }
    EXPECT_EQ(platform.openedUrls, QStringList(6, QStringLiteral("http://maker.test")));
}

TEST_F(FrmhomeFixture, OtherLabelsOpenNothing)
{
    window.show();
    for (const char* name : {"lblTitle", "lblversion", "lblmsg1", "Label3"})
        QTest::mouseClick(control<QWidget>(QString::fromLatin1(name)), Qt::LeftButton);
    EXPECT_TRUE(platform.openedUrls.isEmpty());
}
