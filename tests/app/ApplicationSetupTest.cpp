// The application as main() sets it up: Qt's Chinese button texts, and an
// end decided only by the exit confirmation, also for a box answered while
// the window is in the tray.
#include "FakeTray.h"
#include "app/ApplicationSetup.h"
#include "app/ExitFlow.h"
#include "app/Frmhome.h"
#include "platform/QtPlatform.h"
#include "config/Settings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

class ApplicationSetupTest : public ::testing::Test {
protected:
    void SetUp() override { app::configureApplication(*qApp); }
};

// Records whether anything asked the application to quit.
class QuitWatch final : public QObject {
public:
    QuitWatch() { qApp->installEventFilter(this); }
    ~QuitWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == qApp && event->type() == QEvent::Quit)
            quitRequested = true;
        return false;
    }
    bool quitRequested = false;
};

// Runs answer on the next modal message box once it is on the screen.
void whenABoxIsOpen(std::function<void(QMessageBox&)> answer)
{
    QTimer::singleShot(0, qApp, [answer = std::move(answer)]() mutable {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            answer(*box);
        else
            whenABoxIsOpen(std::move(answer));
    });
}

}  // namespace

TEST_F(ApplicationSetupTest, MessageBoxButtonsReadChinese)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("退出提示"), QStringLiteral("您是否确定退出?"),
                    QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text().toStdString(), "确定");
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().toStdString(), "取消");
}

TEST_F(ApplicationSetupTest, CancelToTheExitConfirmationWhileInTheTrayChangesNothing)
{
    platform::QtPlatform platform;  // real message boxes
    testing_support::FakeTray tray;
    app::ExitFlow exitFlow(
        platform, [] { return session::SessionState::LoggedOut; },
        [](const std::function<void(session::LogoutResult)>& done) { done(session::LogoutResult::NothingToEnd); });
    app::Frmhome window(tray, exitFlow);
    window.show();
    window.setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(window.isHidden());
    ASSERT_TRUE(tray.iconShown);

    QuitWatch quitWatch;
    QString answeredTitle;
    QTimer::singleShot(0, &window, [&] {
        whenABoxIsOpen([&](QMessageBox& box) {
            answeredTitle = box.windowTitle();
            box.button(QMessageBox::Cancel)->click();
        });
        tray.choose(QStringLiteral("退出"));
        // Runs after whatever closing the box posted.
        QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(42); }, Qt::QueuedConnection);
    });
    QTimer watchdog;
    watchdog.callOnTimeout([] { QCoreApplication::exit(99); });
    watchdog.start(10000);
    const int status = QCoreApplication::exec();

    EXPECT_EQ(answeredTitle.toStdString(), "退出提示");
    EXPECT_FALSE(quitWatch.quitRequested) << "answering the box asked the program to quit";
    EXPECT_EQ(status, 42);
    EXPECT_TRUE(window.isHidden());
    EXPECT_TRUE(tray.iconShown);
}
