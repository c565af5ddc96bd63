// The window as it is created: its controls with their design values, the
// window's size and frame, keyboard order, masking and Enter.
#include "FrmhomeFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

namespace {

// One row of the window's design: the control's object name, the object name its parent widget
// must have, its geometry within that parent, and the text shownText must return for it; each row
// of Design becomes one test instance.
struct ControlDesign {
    const char* name;
    const char* container;
    QRect pixels;  // place in the container, in logical pixels
    const char16_t* text;
};

// The design values converted at 15 twips per pixel.
const ControlDesign Design[] = {
    {"Frame3", "Frmhome", {360, 112, 305, 161}, u"Frame3"},
    {"List1", "Frame3", {24, 88, 81, 52}, u""},
    {"Frame2", "Frmhome", {8, 192, 281, 145}, u"软件信息栏"},
    {"lblTitle", "Frame2", {16, 32, 249, 17}, u"Label6"},
    {"lblversion", "Frame2", {16, 48, 249, 17}, u"Label6"},
    {"lblmsg1", "Frame2", {16, 64, 249, 17}, u"功能"},
    {"lblmsg2(0)", "Frame2", {16, 80, 249, 17}, u"设计"},
    {"lblmsg2(1)", "Frame2", {16, 96, 249, 17}, u"网址"},
    {"lblmsg2(2)", "Frame2", {16, 112, 249, 17}, u"发布"},
    {"Frame1", "Frmhome", {8, 8, 281, 177}, u"挂机控制栏"},
    {"Label5", "Frame1", {56, 32, 161, 17}, u"时间显示"},
    {"Label4", "Frame1", {56, 56, 33, 17}, u"状态"},
    {"Label3", "Frame1", {88, 56, 129, 17}, u"未登录"},
    {"Label1", "Frame1", {56, 80, 25, 17}, u"帐号"},
    {"Text1", "Frame1", {88, 80, 129, 18}, u""},
    {"Label2", "Frame1", {56, 104, 33, 17}, u"密码"},
    {"Text2", "Frame1", {88, 104, 129, 18}, u""},
    {"Command1", "Frame1", {72, 128, 57, 41}, u"登录"},
    {"Command2", "Frame1", {152, 128, 57, 41}, u"退出"},
};

// What the control shows as its text or caption.
QString shownText(const QWidget* control)
{
    // Each kind maps to the property that the design's text column describes. A widget of none of
    // these kinds yields a marker that no Design row holds, so such a control fails the text check
    // instead of passing by accident.
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* frame = qobject_cast<const QGroupBox*>(control))
        return frame->title();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* box = qobject_cast<const QLineEdit*>(control))
        return box->text();
    // A list is only judged empty or not. An empty list gives an empty QString, which compares
    // equal to List1's u"" row, while any item gives a marker that fails it.
    if (const auto* list = qobject_cast<const QListWidget*>(control))
        return list->count() == 0 ? QString() : QStringLiteral("<items>");
    return QStringLiteral("<unknown kind>");
}

// A missing widget becomes a readable marker. Parent checks and focus walks then fail with a
// message instead of reading through null.
QString nameOf(const QWidget* widget)
{
    return widget ? widget->objectName() : QStringLiteral("<none>");
}

// Parameterised over Design. FrmhomeFixture supplies the window and control(), which already
// records a failure when no child has the name.
class ControlDesignTest : public FrmhomeFixture, public ::testing::WithParamInterface<ControlDesign> {};

}  // namespace

TEST_P(ControlDesignTest, HasItsDesignPlaceContainerAndText)
{
    const ControlDesign& design = GetParam();
    // control() records a missing name as a failure but still returns null, so the ASSERT below
    // stops the case before that null is used.
    auto* control = this->control<QWidget>(QString::fromLatin1(design.name));
    ASSERT_NE(control, nullptr);
    // Only the direct parent's object name is compared. A control in the right frame but under an
    // extra widget between them fails here.
    EXPECT_EQ(nameOf(control->parentWidget()), QString::fromLatin1(design.container));
    // geometry() is relative to the parent, hence places within the container. For example, Text1
    // at x 88 pixels is 1320 twips at 15 per pixel.
    EXPECT_EQ(control->geometry(), design.pixels);
    // The row text is UTF-16 (char16_t), so it is read with fromUtf16 and not fromLatin1.
    EXPECT_EQ(shownText(control), QString::fromUtf16(design.text));
    // Every control in the table is expected to be enabled when the window is created, Command1
    // included.
    EXPECT_TRUE(control->isEnabled());
}

// Instance names come from the control names.
INSTANTIATE_TEST_SUITE_P(Frmhome, ControlDesignTest, ::testing::ValuesIn(Design),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // gtest accepts only letters, digits and underscores in test names,
                             // so "lblmsg2(0)" becomes "lblmsg20".
                             std::erase_if(name, [](char c) { return c == '(' || c == ')'; });
                             return name;
                         });

TEST_F(FrmhomeFixture, WindowHasTitleIconFixedClientAreaAndNoMaximise)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("【Quellon挂机】"));
    EXPECT_FALSE(window.windowIcon().isNull());
    // The icon must hold exactly one image, of 32 by 32.
    EXPECT_EQ(window.windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
    EXPECT_EQ(window.size(), QSize(297, 347));
    // Equal minimum and maximum sizes are what fix the size; the 297 by 347 check above gives its
    // value.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    // A minimise button is kept while the maximise button is removed.
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
}

// Each attempt is checked right after it runs, without spinning the event loop. The size and the
// state must already be back when the call returns.
TEST_F(FrmhomeFixture, AttemptsToChangeTheSizeAreUndone)
{
    window.show();
    // Two sizes on either side of 297 by 347, plus the maximised and full-screen states.
    const std::function<void()> attempts[] = {
        [this] { window.resize(500, 600); },
        [this] { window.resize(100, 80); },
        [this] { window.setWindowState(Qt::WindowMaximized); },
        [this] { window.setWindowState(Qt::WindowFullScreen); },
    };
    for (const auto& attempt : attempts) {
        attempt();
        EXPECT_EQ(window.size(), QSize(297, 347));
        EXPECT_EQ(window.windowState(), Qt::WindowNoState);
    }
}

TEST_F(FrmhomeFixture, Frame3IsNeverSeen)
{
    window.show();
    auto* frame3 = control<QWidget>(QStringLiteral("Frame3"));
    auto* list1 = control<QWidget>(QStringLiteral("List1"));
    // Frame3's design place begins at x 360, right of the 297-pixel-wide window rect, so the two
    // cannot intersect.
    EXPECT_FALSE(window.rect().intersects(frame3->geometry()));
    EXPECT_TRUE(frame3->visibleRegion().isEmpty());
    // List1 lies inside Frame3, so it is expected to be unseen as well.
    EXPECT_TRUE(list1->visibleRegion().isEmpty());
}

TEST_F(FrmhomeFixture, FocusStartsInText1AndTabVisitsTheFourControlsInOrder)
{
    window.show();
    window.activateWindow();
    // The focus widget only means something in an active window; the assert stops the case if the
    // platform never activates it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QStringList visited{nameOf(QApplication::focusWidget())};
    // Four Tab presses from the first focus give five names. The last is expected to be Text1
    // again, so the chain wraps after Command2 and passes over every label and frame.
    for (int step = 0; step < 4; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(nameOf(QApplication::focusWidget()));
    }
    EXPECT_EQ(visited.join(u' '), QStringLiteral("Text1 Text2 Command1 Command2 Text1"));
}

TEST_F(FrmhomeFixture, Text2ShowsEveryCharacterAsAStar)
{
    auto* text2 = control<QLineEdit>(QStringLiteral("Text2"));
    // Seven characters, with digits and a space, give seven stars; password() still returns what
    // was typed.
    QTest::keyClicks(text2, QStringLiteral("pa55 wd"));
    EXPECT_EQ(text2->displayText(), QStringLiteral("*******"));
    EXPECT_EQ(window.password(), QStringLiteral("pa55 wd"));
    // Two non-Latin characters show as two stars: the mask counts characters.
    text2->setText(QStringLiteral("密码"));
    EXPECT_EQ(text2->displayText(), QStringLiteral("**"));
}

TEST_F(FrmhomeFixture, EnterInEitherTextBoxClicksCommand1)
{
    QSignalSpy clicks(&window, &app::Frmhome::loginButtonClicked);
    for (const char* box : {"Text1", "Text2"}) {
        // Both Return on the main keyboard and Enter on the keypad are tried in each box, four
        // presses in all.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            // The count is taken before each press, so every press must add exactly one click, and
            // a failure names the box and the key.
            const qsizetype before = clicks.count();
            QTest::keyClick(control<QLineEdit>(QString::fromLatin1(box)), key);
            EXPECT_EQ(clicks.count(), before + 1) << box << " key " << key;
        }
    }
}

TEST_F(FrmhomeFixture, EnterDoesNothingWhileCommand1IsDisabled)
{
    QSignalSpy clicks(&window, &app::Frmhome::loginButtonClicked);
    // With Command1 disabled, Enter in a box must not emit the click signal.
    window.setLoginButtonEnabled(false);
    QTest::keyClick(control<QLineEdit>(QStringLiteral("Text1")), Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 0);
}
