// The window as the session handlers see it: which control each operation
// reaches, the focus move to Text1 and the bounded hidden list.
#include "FrmhomeFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

namespace {

struct TextWrite {
    const char* control;
    std::function<void(app::Frmhome&, const QString&)> write;
};

QString shownText(QWidget* control)
{
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    if (auto* button = qobject_cast<QPushButton*>(control))
        return button->text();
    return qobject_cast<QLineEdit*>(control)->text();
}

}  // namespace

TEST_F(FrmhomeFixture, EachTextWriteReachesItsOwnControl)
{
    const TextWrite writes[] = {
        {"Command1", [](app::Frmhome& w, const QString& t) { w.setCommand1Caption(t); }},
        {"Text1", [](app::Frmhome& w, const QString& t) { w.setText1(t); }},
        {"Text2", [](app::Frmhome& w, const QString& t) { w.setText2(t); }},
        {"Label3", [](app::Frmhome& w, const QString& t) { w.setLabel3(t); }},
        {"Label5", [](app::Frmhome& w, const QString& t) { w.setLabel5(t); }},
        {"lblTitle", [](app::Frmhome& w, const QString& t) { w.setLblTitle(t); }},
        {"lblversion", [](app::Frmhome& w, const QString& t) { w.setLblversion(t); }},
        {"lblmsg1", [](app::Frmhome& w, const QString& t) { w.setLblmsg1(t); }},
        {"lblmsg2(0)", [](app::Frmhome& w, const QString& t) { w.setLblmsg2(0, t); }},
        {"lblmsg2(1)", [](app::Frmhome& w, const QString& t) { w.setLblmsg2(1, t); }},
        {"lblmsg2(2)", [](app::Frmhome& w, const QString& t) { w.setLblmsg2(2, t); }},
    };
    for (const TextWrite& write : writes) {
        const QString marker = QStringLiteral("written to ") + QString::fromLatin1(write.control);
        write.write(window, marker);
        EXPECT_EQ(shownText(control<QWidget>(QString::fromLatin1(write.control))), marker);
    }
    EXPECT_EQ(window.command1Caption(), QStringLiteral("written to Command1"));
    EXPECT_EQ(window.text1(), QStringLiteral("written to Text1"));
    EXPECT_EQ(window.text2(), QStringLiteral("written to Text2"));
}

TEST_F(FrmhomeFixture, EnabledFlagsReachTheirControls)
{
    window.setCommand1Enabled(false);
    window.setText1Enabled(false);
    window.setText2Enabled(false);
    EXPECT_FALSE(window.command1Enabled());
    EXPECT_FALSE(control<QWidget>(QStringLiteral("Command1"))->isEnabled());
    EXPECT_FALSE(control<QWidget>(QStringLiteral("Text1"))->isEnabled());
    EXPECT_FALSE(control<QWidget>(QStringLiteral("Text2"))->isEnabled());
    EXPECT_TRUE(control<QWidget>(QStringLiteral("Command2"))->isEnabled());
}

TEST_F(FrmhomeFixture, FocusText1MovesTheFocusFromAnotherControl)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    control<QWidget>(QStringLiteral("Text2"))->setFocus();
    window.focusText1();
    EXPECT_EQ(QApplication::focusWidget(), control<QWidget>(QStringLiteral("Text1")));
}

TEST_F(FrmhomeFixture, FocusText1FailsWhileText1IsDisabled)
{
    window.show();
    window.setText1Enabled(false);
    EXPECT_THROW(window.focusText1(), std::runtime_error);
}

TEST_F(FrmhomeFixture, FocusText1WhileInTheTrayPutsTheFocusThereOnReturn)
{
    window.show();
    control<QWidget>(QStringLiteral("Text2"))->setFocus();
    window.setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(window.isHidden());

    EXPECT_NO_THROW(window.focusText1());
    tray.report(platform::TrayLeftDoubleClick);
    // The control that receives the keyboard focus when the window is activated.
    EXPECT_EQ(window.focusWidget(), control<QWidget>(QStringLiteral("Text1")));
}

TEST_F(FrmhomeFixture, List1KeepsOnlyItsNewestEntries)
{
    for (int entry = 0; entry < app::Frmhome::List1Capacity + 5; ++entry)
        window.appendToList1(QStringLiteral("http://forum.test/link%1").arg(entry));
    auto* list1 = control<QListWidget>(QStringLiteral("List1"));
    ASSERT_EQ(list1->count(), app::Frmhome::List1Capacity);
    EXPECT_EQ(list1->item(0)->text(), QStringLiteral("http://forum.test/link5"));
    EXPECT_EQ(list1->item(list1->count() - 1)->text(), QStringLiteral("http://forum.test/link1004"));
}

TEST_F(FrmhomeFixture, TimersHaveTheirIntervalsAndOnlyTimer1RunsAtStart)
{
    EXPECT_EQ(window.timer1().interval(), 1000);
    EXPECT_EQ(window.timer2().interval(), 60000);
    EXPECT_EQ(window.timer3().interval(), 1000);
    EXPECT_EQ(window.timer4().interval(), 3000);
    EXPECT_TRUE(window.timer1().isEnabled());
    EXPECT_FALSE(window.timer2().isEnabled());
    EXPECT_FALSE(window.timer3().isEnabled());
    EXPECT_FALSE(window.timer4().isEnabled());
}
