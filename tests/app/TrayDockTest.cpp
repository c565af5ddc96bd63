// Minimising into the notification area and back.
#include "FrmhomeFixture.h"

#include <QTest>

namespace {

class TrayDockTest : public FrmhomeFixture {
protected:
    void SetUp() override { window.show(); }
    void minimise() { window.setWindowState(window.windowState() | Qt::WindowMinimized); }
};

}  // namespace

TEST_F(TrayDockTest, MinimisingFillsTheRecordAddsTheIconAndHidesTheWindow)
{
    minimise();

    ASSERT_EQ(tray.added.size(), 1u);
    const platform::TrayIconData& record = tray.added.front();
    EXPECT_EQ(record.cbSize, 88u);
    EXPECT_EQ(record.hWnd, window.winId());
    EXPECT_EQ(record.uID, 1u);
    EXPECT_EQ(record.uFlags, 7u);
    EXPECT_EQ(record.uCallbackMessage, 512u);
    EXPECT_EQ(record.hIcon.cacheKey(), window.windowIcon().cacheKey());
    EXPECT_EQ(record.tipText(), QStringLiteral("【Quellon挂机】"));
    const QString tipField = QString::fromUtf16(record.szTip.data(), record.szTip.size());
    EXPECT_EQ(tipField, QStringLiteral("【Quellon挂机】") + QChar(u'\0') + QString(52, u' '));

    EXPECT_TRUE(tray.iconShown);
    EXPECT_TRUE(window.isHidden());
}

TEST_F(TrayDockTest, DoubleClickOnTheIconRestoresTheWindowAndRemovesTheIcon)
{
    minimise();
    tray.report(platform::TrayLeftDoubleClick);

    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
    EXPECT_EQ(window.size(), QSize(297, 347));
    EXPECT_FALSE(tray.iconShown);
    EXPECT_EQ(tray.removals, 1);
}

TEST_F(TrayDockTest, OtherMouseMessagesOfTheIconDoNothing)
{
    minimise();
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
    tray.available = false;
    minimise();

    EXPECT_TRUE(tray.added.empty());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isMinimized());
}
