// The login panel as LoginPanel writes it: which control each operation reaches,
// the focus move to the account box (Text1) and the bounded hidden list.
#include "FrmhomeFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Pairs a control's object name with the window call that should write its text.
struct TextWrite {
    const char* control;
    std::function<void(app::Frmhome&, const QString&)> write;
};

// Only labels, push buttons and line edits are handled. The last line assumes a line edit, so
// callers pass only these kinds.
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
        {"Label3", [](app::Frmhome& w, const QString& t) { w.showStatus(t); }},
        {"Label5", [](app::Frmhome& w, const QString& t) { w.showRunTime(t); }},
        {"lblTitle", [](app::Frmhome& w, const QString& t) { w.setLblTitle(t); }},
        {"lblversion", [](app::Frmhome& w, const QString& t) { w.setLblversion(t); }},
        {"lblmsg1", [](app::Frmhome& w, const QString& t) { w.setLblmsg1(t); }},
        {"lblmsg2(0)", [](app::Frmhome& w, const QString& t) { w.setLblmsg2(0, t); }},
        {"lblmsg2(1)", [](app::Frmhome& w, const QString& t) { w.setLblmsg2(1, t); }},
        {"lblmsg2(2)", [](app::Frmhome& w, const QString& t) { w.setLblmsg2(2, t); }},
    };
    for (const TextWrite& write : writes) {
        // Each marker names its own target. A setter that writes the wrong control then shows a
        // mismatched name in the failure.
        const QString marker = QStringLiteral("written to ") + QString::fromLatin1(write.control);
        write.write(window, marker);
        EXPECT_EQ(shownText(control<QWidget>(QString::fromLatin1(write.control))), marker);
    }
    // statusText() must read back what showStatus wrote to Label3.
    EXPECT_EQ(window.statusText(), QStringLiteral("written to Label3"));
}

TEST_F(FrmhomeFixture, TheBoxesAreReadAndClearedTogether)
{
    // accountName() and password() are expected to read Text1 and Text2 directly.
    control<QLineEdit>(QStringLiteral("Text1"))->setText(QStringLiteral("member"));
    control<QLineEdit>(QStringLiteral("Text2"))->setText(QStringLiteral("s3cret"));
    EXPECT_EQ(window.accountName(), QStringLiteral("member"));
    EXPECT_EQ(window.password(), QStringLiteral("s3cret"));

    // One call empties both boxes.
    window.clearCredentials();

    EXPECT_EQ(control<QLineEdit>(QStringLiteral("Text1"))->text(), QString());
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("Text2"))->text(), QString());
}

// The login button's caption is the state's own text, whatever it showed before.
TEST_F(FrmhomeFixture, TheLoginButtonShowsEachStateByItsCaption)
{
    using session::SessionState;
    // LoggingIn and Reconnecting share one caption. Online comes again last, so its caption must
    // replace the one LoggingIn left rather than depend on a first write.
    const std::pair<SessionState, QString> captions[] = {
        {SessionState::Online, QStringLiteral("取消")},
        {SessionState::LoggingIn, QStringLiteral("稍候")},
        {SessionState::LoggedOut, QStringLiteral("登录")},
        {SessionState::Reconnecting, QStringLiteral("稍候")},
        {SessionState::Online, QStringLiteral("取消")},
    };
    for (const auto& [state, caption] : captions) {
        window.showState(state);
        EXPECT_EQ(control<QPushButton>(QStringLiteral("Command1"))->text(), caption);
        EXPECT_EQ(window.loginButtonCaption(), caption);
    }
}

TEST_F(FrmhomeFixture, EnabledFlagsReachTheirControls)
{
    // False, true, false: each value is set right after its opposite, so a setter that did nothing
    // would fail at least once.
    const bool flags[] = {false, true, false};
    for (bool enabled : flags) {
        window.setLoginButtonEnabled(enabled);
        // The login button and the boxes get opposite flags every round. Command2 is never touched
        // and must stay enabled.
        window.setCredentialsEditable(!enabled);
        EXPECT_EQ(window.loginButtonEnabled(), enabled);
        EXPECT_EQ(control<QWidget>(QStringLiteral("Command1"))->isEnabled(), enabled);
        EXPECT_EQ(control<QWidget>(QStringLiteral("Text1"))->isEnabled(), !enabled);
        EXPECT_EQ(control<QWidget>(QStringLiteral("Text2"))->isEnabled(), !enabled);
        EXPECT_TRUE(control<QWidget>(QStringLiteral("Command2"))->isEnabled());
    }
}

TEST_F(FrmhomeFixture, FocusOnTheAccountBoxMovesItFromAnotherControl)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The focus starts in Text2, so a success cannot just be the focus that was already there.
    control<QWidget>(QStringLiteral("Text2"))->setFocus();
    // focusAccountName returns a platform::Expected that tests true on success.
    ASSERT_TRUE(window.focusAccountName());
    EXPECT_EQ(QApplication::focusWidget(), control<QWidget>(QStringLiteral("Text1")));
}

TEST_F(FrmhomeFixture, FocusOnTheAccountBoxFailsWhileItIsDisabled)
{
    window.show();
    // With the boxes locked, the call must fail with this exact message instead of moving the
    // focus.
    window.setCredentialsEditable(false);
    const platform::Expected<void, QString> focused = window.focusAccountName();
    ASSERT_FALSE(focused);
    EXPECT_EQ(focused.error(), QStringLiteral("Text1 cannot take the focus: it is disabled"));
}

TEST_F(FrmhomeFixture, FocusOnTheAccountBoxWhileInTheTrayPutsItThereOnReturn)
{
    window.show();
    // The focus is put in Text2 before minimising, so the later check shows it was moved.
    control<QWidget>(QStringLiteral("Text2"))->setFocus();
    window.setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(window.isHidden());

    // The request is made while the window is hidden and must still succeed.
    EXPECT_TRUE(window.focusAccountName());
    // A left double-click on the tray icon brings the window back.
    tray.report(platform::TrayLeftDoubleClick);
    // The control that receives the keyboard focus when the window is activated.
    EXPECT_EQ(window.focusWidget(), control<QWidget>(QStringLiteral("Text1")));
}

TEST_F(FrmhomeFixture, VisitedLinksKeepOnlyTheNewestEntriesInList1)
{
    // Entries 0 up to Capacity + 4 are written in order.
    for (int entry = 0; entry < app::Frmhome::List1Capacity + 5; ++entry)
        window.recordVisitedLink(QStringLiteral("http://forum.test/link%1").arg(entry));
    auto* list1 = control<QListWidget>(QStringLiteral("List1"));
    ASSERT_EQ(list1->count(), app::Frmhome::List1Capacity);
    // For the two expectations to hold, List1Capacity must be 1000. Then 1005 writes drop link0 to
    // link4, leaving link5 first and link1004 last.
    EXPECT_EQ(list1->item(0)->text(), QStringLiteral("http://forum.test/link5"));
    EXPECT_EQ(list1->item(list1->count() - 1)->text(), QStringLiteral("http://forum.test/link1004"));
}
