// Every close request of the window goes through the exit confirmation; the
// maker lines open the maker's home page.
#include "FrmhomeFixture.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>


namespace {

// The answer the fake message box returns for Cancel; ExitFlowTest uses the same value for Cancel.
constexpr int Cancel = 2;

// One way to ask the window to close, run against the fixture, so both ways share the same test
// bodies.
struct CloseRequest {
    const char* name;
    std::function<void(FrmhomeFixture&)> request;
};

class FrmhomeCloseTest : public FrmhomeFixture, public ::testing::WithParamInterface<CloseRequest> {
protected:
    // Shown first, so isVisible afterwards tells whether the close went through.
    void SetUp() override { window.show(); }
    void request() { GetParam().request(*this); }
};

// The close() call and a left click on Command2 must both lead to the same single confirmation
// box.
const CloseRequest CloseRequests[] = {
    {"CloseCommand", [](FrmhomeFixture& fixture) { fixture.window.close(); }},
    {"Command2", [](FrmhomeFixture& fixture) {
         QTest::mouseClick(fixture.control<QWidget>(QStringLiteral("Command2")), Qt::LeftButton);
     }},
};

}  // namespace

TEST_P(FrmhomeCloseTest, CancelKeepsTheWindowOpenAndUnchanged)
{
    // Online in the fixture's ExitFlow would lead to a logout if OK were given. Cancel must stop
    // before it.
    sessionState = session::SessionState::Online;
    window.showState(sessionState);
    control<QLineEdit>(QStringLiteral("Text1"))->setText(QStringLiteral("member"));
    platform.queueAnswer(Cancel);

    request();

    EXPECT_TRUE(window.isVisible());
    // The caption set by showState(Online) is still there, so Cancel did not reset the panel.
    EXPECT_EQ(window.loginButtonCaption(), QStringLiteral("取消"));
    EXPECT_EQ(window.accountName(), QStringLiteral("member"));
    // logoutScans counts the logOutNow calls made by the fixture's ExitFlow; none may happen after
    // Cancel.
    EXPECT_EQ(logoutScans, 0);
    ASSERT_EQ(platform.messageBoxes.size(), 1u);
    EXPECT_EQ(platform.messageBoxes[0].title, QStringLiteral("退出提示"));
    // endStatus stays at -1: the platform was never asked to end the program.
    EXPECT_EQ(platform.endStatus, -1);
}

TEST_P(FrmhomeCloseTest, OkWhileLoggedOutClosesTheWindow)
{
    platform.queueAnswer(platform::MessageBoxOk);

    request();

    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(platform.messageBoxes.size(), 1u);
    // Logged out, OK only hides the window: nothing is slept on and the program is not ended.
    EXPECT_TRUE(platform.sleeps.empty());
    EXPECT_EQ(platform.endStatus, -1);
}

INSTANTIATE_TEST_SUITE_P(Frmhome, FrmhomeCloseTest, ::testing::ValuesIn(CloseRequests),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrmhomeFixture, ConfirmedCloseWhileInTheTrayEndsTheProgram)
{
    window.show();
    // Minimising is expected to hide the window, as the tray tests rely on.
    window.setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(window.isHidden());
    platform.queueAnswer(platform::MessageBoxOk);

    // The close arrives from the event loop, as the end of the desktop
    // session would send it; the watchdog only ends a loop that would hang.
    QMetaObject::invokeMethod(&window, &QWidget::close, Qt::QueuedConnection);
    QTimer watchdog;
    // If the loop hangs, exit code 99 fails the EXPECT below instead of blocking the suite.
    watchdog.callOnTimeout([] { QCoreApplication::exit(99); });
    watchdog.start(10000);
    // exec() returning 0, not 99, shows that the confirmed close of a hidden window ended the
    // event loop.
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(platform.messageBoxes.size(), 1u);
}

TEST_F(FrmhomeFixture, EachMakerLineReportsEveryClick)
{
    QSignalSpy makerClicks(&window, &app::Frmhome::makerLinkClicked);
    window.show();
    // The three maker labels are each clicked twice. A count of 6 means every click is reported,
    // not just the first.
    for (int index = 0; index < 3; ++index) {
        auto* label = control<QWidget>(QStringLiteral("lblmsg2(%1)").arg(index));
        // The pointing-hand cursor is expected only on the maker labels.
        EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(label, Qt::LeftButton);
        QTest::mouseClick(label, Qt::LeftButton);
    }
    EXPECT_EQ(makerClicks.count(), 6);
}

TEST_F(FrmhomeFixture, OtherLabelsReportNothing)
{
    QSignalSpy makerClicks(&window, &app::Frmhome::makerLinkClicked);
    window.show();
    // Label3 sits in the other frame, so the check also covers labels outside the information
    // panel.
    for (const char* name : {"lblTitle", "lblversion", "lblmsg1", "Label3"})
        QTest::mouseClick(control<QWidget>(QString::fromLatin1(name)), Qt::LeftButton);
    EXPECT_EQ(makerClicks.count(), 0);
}
