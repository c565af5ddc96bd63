// Minimising into the notification area and back.
#include "FrmhomeFixture.h"

#include "app/StatusTexts.h"
#include "app/TrayDock.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

namespace {

// Uses the fixture's window, fake tray and fake platform; showing the window first means every
// test minimises from a visible window.
class TrayDockTest : public FrmhomeFixture {
protected:
    void SetUp() override { window.show(); }
    // Adds the minimised flag to the current state without clearing the others, as the desktop
    // does.
    void minimise() { window.setWindowState(window.windowState() | Qt::WindowMinimized); }
};

}  // namespace

TEST_F(TrayDockTest, MinimisingFillsTheRecordAddsTheIconAndHidesTheWindow)
{
    window.showStatus(texts::StatusOnline);  // online keeps the program's own icon
    minimise();

    ASSERT_EQ(tray.added.size(), 1u);
    // The record's fixed fields are compared with their exact values.
    const platform::TrayIconData& record = tray.added.front();
    EXPECT_EQ(record.recordSize, 88u);
    EXPECT_EQ(record.window, window.winId());
    EXPECT_EQ(record.iconNumber, 1u);
    EXPECT_EQ(record.fields, 7u);
    EXPECT_EQ(record.callbackMessage, 512u);
    EXPECT_EQ(record.icon.cacheKey(), window.windowIcon().cacheKey());
    EXPECT_EQ(record.tipText(), QStringLiteral("【Quellon挂机】"));
    // The tip field is read whole, so this checks its padding: 11 units of title, one terminator
    // and 52 spaces, 64 in all.
    const QString tipField = QString::fromUtf16(record.tip.data(), record.tip.size());
    EXPECT_EQ(tipField, QStringLiteral("【Quellon挂机】") + QChar(u'\0') + QString(52, u' '));

    EXPECT_TRUE(tray.iconShown);
    EXPECT_TRUE(window.isHidden());
}

TEST_F(TrayDockTest, DoubleClickOnTheIconRestoresTheWindowAndRemovesTheIcon)
{
    minimise();
    // Delivers the icon's mouse message as the desktop would.
    tray.report(platform::TrayLeftDoubleClick);

    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
    // The window comes back at its fixed size.
    EXPECT_EQ(window.size(), QSize(297, 347));
    EXPECT_FALSE(tray.iconShown);
    EXPECT_EQ(tray.removals, 1);
}

TEST_F(TrayDockTest, OtherMouseMessagesOfTheIconDoNothing)
{
    minimise();
    // None of these four messages may restore the window or take the icon away; only the double
    // click does.
    for (const int message : {platform::TrayMouseMove, platform::TrayLeftButtonUp, platform::TrayRightButtonUp,
                              platform::TrayMiddleButtonUp}) {
        tray.report(message);
        EXPECT_TRUE(window.isHidden()) << message;
        EXPECT_TRUE(tray.iconShown) << message;
    }
    EXPECT_EQ(tray.removals, 0);
}

TEST_F(TrayDockTest, EachMinimisingAddsExactlyOneIcon)
{
    // The tray keeps every record it was given, so after round n it holds n, which shows that
    // restoring leaves nothing that blocks the next minimise.
    for (int round = 1; round <= 3; ++round) {
        minimise();
        EXPECT_EQ(tray.added.size(), std::size_t(round));
        EXPECT_TRUE(window.isHidden());
        tray.report(platform::TrayLeftDoubleClick);
        EXPECT_EQ(tray.removals, round);
        EXPECT_TRUE(window.isVisible());
    }
}

TEST_F(TrayDockTest, WithoutANotificationAreaTheWindowStaysMinimisedAndReachable)
{
    // With no notification area, no record is added and the window stays visible and minimised,
    // where the user can still reach it.
    tray.available = false;
    minimise();

    EXPECT_TRUE(tray.added.empty());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isMinimized());
}

TEST_F(TrayDockTest, TheIconsMenuOffersShowWindowAndExit)
{
    EXPECT_EQ(tray.menuTexts(),
              (QStringList{QStringLiteral("显示窗口"), QStringLiteral("开机时启动"), QStringLiteral("退出")}));
}

TEST_F(TrayDockTest, ShowWindowFromTheMenuRestoresLikeTheDoubleClick)
{
    minimise();
    // choose reports whether an entry with that text was found.
    ASSERT_TRUE(tray.choose(QStringLiteral("显示窗口")));

    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
    EXPECT_FALSE(tray.iconShown);
    EXPECT_EQ(tray.removals, 1);
}

TEST_F(TrayDockTest, ExitFromTheMenuIsACloseRequestThatCancelLeavesInTheTray)
{
    minimise();
    // The queued answer is what the fake returns for the next message box.
    platform.queueAnswer(2);  // Cancel
    ASSERT_TRUE(tray.choose(QStringLiteral("退出")));

    ASSERT_EQ(platform.messageBoxes.size(), 1u);
    EXPECT_EQ(platform.messageBoxes[0].title, QStringLiteral("退出提示"));
    EXPECT_EQ(platform.messageBoxes[0].text, QStringLiteral("您是否确定退出?"));
    EXPECT_TRUE(window.isHidden());
    EXPECT_TRUE(tray.iconShown);
    // -1 means no end of the program was asked for.
    EXPECT_EQ(platform.endStatus, -1);
}

TEST_F(TrayDockTest, ExitFromTheMenuConfirmedWhileLoggedOutEndsTheProgram)
{
    minimise();
    // Nothing logged in first, so the confirmed exit happens while logged out.
    platform.queueAnswer(platform::MessageBoxOk);

    // Chosen from the event loop, as the desktop delivers it; the watchdog
    // only ends a loop that would hang.
    QTimer::singleShot(0, &window, [this] { tray.choose(QStringLiteral("退出")); });
    // The watchdog ends the loop with 99 after ten seconds, so a hang fails the check below
    // instead of stopping the run.
    QTimer watchdog;
    watchdog.callOnTimeout([] { QCoreApplication::exit(99); });
    watchdog.start(10000);
    // Only the confirmed exit itself can end the loop with 0.
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(platform.messageBoxes.size(), 1u);
    // Logged out, the exit records no pause on the fake platform.
    EXPECT_TRUE(platform.sleeps.empty());
}

TEST_F(TrayDockTest, TheTooltipShowsTitleForumStatusAndRunTimeAsTheWindowDoes)
{
    // The tooltip joins the title, the forum line, the status and the run time with line breaks.
    window.setForumHost(QStringLiteral("bbs.example.org:8080"));
    window.showStatus(QStringLiteral("登录成功 挂机中 ****"));
    window.showRunTime(QStringLiteral("程序运行了12分钟"));
    minimise();
    EXPECT_EQ(tray.toolTip(),
              QStringLiteral("【Quellon挂机】\n论坛 bbs.example.org:8080\n登录成功 挂机中 ****\n程序运行了12分钟"));

    // Changes made while the window is hidden reach the tooltip too.
    window.showStatus(QStringLiteral("登录失败 信息错误."));
    window.showRunTime(QStringLiteral("程序运行了13分钟"));
    EXPECT_EQ(tray.toolTip(),
              QStringLiteral("【Quellon挂机】\n论坛 bbs.example.org:8080\n登录失败 信息错误.\n程序运行了13分钟"));
    // The frame's own tooltip carries only the forum line.
    EXPECT_EQ(control<QWidget>(QStringLiteral("Frame2"))->toolTip(), QStringLiteral("论坛 bbs.example.org:8080"));
}

TEST_F(TrayDockTest, ShowWindowBringsBackAWindowMinimisedWithoutANotificationArea)
{
    tray.available = false;
    minimise();
    ASSERT_TRUE(window.isMinimized());

    // With no icon there is no double click to use, so showWindow is called directly; no icon was
    // added, so none is removed.
    window.trayDock().showWindow();

    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
    EXPECT_EQ(tray.removals, 0);
}
