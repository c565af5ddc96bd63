/*
 * Builds the program's window from controls placed at fixed twip positions inside three group
 * boxes, and gives LoginPanel and the start-up code setters and getters in place of the controls
 * themselves. The frames are created before the tray dock, whose callbacks read Label3, Label5 and
 * Text1; showStatus and setForumHost also pass their text on to that dock. Every close request
 * goes through ExitFlow::confirmClose, and only an accepted close ends the application.
 */
#include "app/Frmhome.h"

#include "app/ClickableLabel.h"
#include "app/ExitFlow.h"
#include "app/PasswordMaskStyle.h"
#include "app/TrayDock.h"
#include "app/Twips.h"
#include "platform/ExitStatus.h"
#include "platform/ProgramTitle.h"
#include "app/StatusTexts.h"
#include "app/WindowTexts.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace app {

namespace {

// Creates a control in its container at its design place (twips), named
// after the control so tests and desktop tools can find it.
template <typename Control>
Control* place(QWidget* container, const QString& name, int left, int top, int width, int height)
{
    // Created with its container as parent, so the container owns it and deletes it along with
    // itself.
    auto* control = new Control(container);
    control->setObjectName(name);
    control->setGeometry(rectFromTwips(left, top, width, height));
    return control;
}

QLabel* placeLabel(QWidget* container, const QString& name, const QString& text, int left, int top, int width,
                   int height)
{
    auto* label = place<QLabel>(container, name, left, top, width, height);
    label->setText(text);
    return label;
}

QGroupBox* placeFrame(QWidget* container, const QString& name, const QString& caption, int left, int top,
                      int width, int height)
{
    auto* frame = place<QGroupBox>(container, name, left, top, width, height);
    frame->setTitle(caption);
    return frame;
}

}  // namespace

Frmhome::Frmhome(platform::Tray& tray, ExitFlow& exitFlow, QWidget* parent)
    : QWidget(parent)
    , m_exitFlow(exitFlow)
{
    setObjectName(QStringLiteral("Frmhome"));
    setWindowTitle(platform::ProgramTitle);
    setWindowIcon(QIcon(QStringLiteral(":/icons/quellon-online.png")));
    // Minimise (the way into the tray) and close; no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The window cannot be resized; its size is the design client area converted from twips to
    // pixels.
    setFixedSize(twipsToPixels(ClientWidthTwips), twipsToPixels(ClientHeightTwips));

    // Frame1 spans top 120 to 2775 and Frame2 2880 to 5055, both within the client height of 5205;
    // Frame3 starts at left 5400, past the client width of 4455.
    createFrame3();
    createFrame2();
    createFrame1();

    // Called before the window is shown, this makes Text1 the control that has the focus once the
    // window first becomes active.
    m_text1->setFocus();

    // Created last: its callbacks read m_label3, m_label5 and m_text1, which exist only once the
    // frames are built.
    m_trayDock = new TrayDock(*this, tray,
                              {.statusText = [this] { return m_label3->text(); },
                               .runTimeText = [this] { return m_label5->text(); },
                               .accountName = [this] { return m_text1->text(); }});
}

void Frmhome::createFrame3()
{
    // Lies wholly to the right of the client area, so nothing of it is seen.
    auto* frame3 = placeFrame(this, QStringLiteral("Frame3"), texts::Frame3Caption, 5400, 1680, 4575, 2415);
    m_list1 = place<QListWidget>(frame3, QStringLiteral("List1"), 360, 1320, 1215, 780);
    // Out of sight, so out of the keyboard's way too.
    m_list1->setFocusPolicy(Qt::NoFocus);
}

void Frmhome::createFrame2()
{
    auto* frame2 = placeFrame(this, QStringLiteral("Frame2"), texts::Frame2Caption, 120, 2880, 4215, 2175);
    m_frame2 = frame2;
    m_lblTitle = placeLabel(frame2, QStringLiteral("lblTitle"), texts::InfoLabelDesign, 240, 480, 3735, 255);
    m_lblversion = placeLabel(frame2, QStringLiteral("lblversion"), texts::InfoLabelDesign, 240, 720, 3735, 255);
    m_lblmsg1 = placeLabel(frame2, QStringLiteral("lblmsg1"), texts::LblMsg1Design, 240, 960, 3735, 255);
    for (int index = 0; index < int(m_lblmsg2.size()); ++index) {
        // Each line sits 240 twips below the previous one: index 0 at 1200, 1 at 1440, 2 at 1680.
        auto* label = place<ClickableLabel>(frame2, QStringLiteral("lblmsg2(%1)").arg(index), 240,
                                            1200 + 240 * index, 3735, 255);
        label->setText(texts::LblMsg2Design[index]);
        // All three lines raise the same signal, so a receiver cannot tell which of them was
        // clicked.
        connect(label, &ClickableLabel::clicked, this, &Frmhome::makerLinkClicked);
        m_lblmsg2[std::size_t(index)] = label;
    }
}

void Frmhome::createFrame1()
{
    auto* frame1 = placeFrame(this, QStringLiteral("Frame1"), texts::Frame1Caption, 120, 120, 4215, 2655);
    m_label5 = placeLabel(frame1, QStringLiteral("Label5"), texts::Label5Design, 840, 480, 2415, 255);
    placeLabel(frame1, QStringLiteral("Label4"), texts::Label4Caption, 840, 840, 495, 255);
    m_label3 = placeLabel(frame1, QStringLiteral("Label3"), texts::StatusNotLoggedIn, 1320, 840, 1935, 255);
    placeLabel(frame1, QStringLiteral("Label1"), texts::Label1Caption, 840, 1200, 375, 255);
    m_text1 = place<QLineEdit>(frame1, QStringLiteral("Text1"), 1320, 1200, 1935, 270);
    placeLabel(frame1, QStringLiteral("Label2"), texts::Label2Caption, 840, 1560, 495, 255);
    m_text2 = place<QLineEdit>(frame1, QStringLiteral("Text2"), 1320, 1560, 1935, 270);
    m_command1 = place<QPushButton>(frame1, QStringLiteral("Command1"), 1080, 1920, 855, 615);
    // Starts with the logged-out caption; showState changes it as the session moves on.
    m_command1->setText(texts::LoggedOut);
    auto* command2 = place<QPushButton>(frame1, QStringLiteral("Command2"), 2280, 1920, 855, 615);
    command2->setText(texts::Command2Caption);
    // Tab order: Text1, Text2, Command1, Command2.
    setTabOrder(m_text1, m_text2);
    setTabOrder(m_text2, m_command1);
    setTabOrder(m_command1, command2);

    // QWidget::setStyle does not take ownership of the style, so parenting it to the box is what
    // deletes it.
    auto* maskStyle = new PasswordMaskStyle;
    maskStyle->setParent(m_text2);  // lives as long as the box that uses it
    m_text2->setStyle(maskStyle);
    m_text2->setEchoMode(QLineEdit::Password);

    // Command1 is the window's default button: Enter in a text box clicks it.
    connect(m_text1, &QLineEdit::returnPressed, m_command1, &QPushButton::click);
    // click() does nothing while Command1 is disabled, so Enter cannot start a login before the
    // login page unlocks the button.
    connect(m_text2, &QLineEdit::returnPressed, m_command1, &QPushButton::click);
    connect(m_command1, &QPushButton::clicked, this, &Frmhome::loginButtonClicked);
    // close() sends a close event, so Command2 takes the same path through closeEvent and ExitFlow
    // as the title bar.
    connect(command2, &QPushButton::clicked, this, &QWidget::close);
}

void Frmhome::closeEvent(QCloseEvent* event)
{
    // An ignored event keeps the window open; when a logout was started, ExitFlow ends the program
    // later.
    if (!m_exitFlow.confirmClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // The window is the program. Qt ends the program only when a visible
    // window closes; a close request reaching the window in the tray would
    // leave it running unseen.
    QCoreApplication::exit(platform::ExitNormal);
}

void Frmhome::setLblTitle(const QString& text)
{
    m_lblTitle->setText(text);
}

void Frmhome::setLblversion(const QString& text)
{
    m_lblversion->setText(text);
}

void Frmhome::setLblmsg1(const QString& text)
{
    m_lblmsg1->setText(text);
}

void Frmhome::setLblmsg2(int index, const QString& text)
{
    // at() throws std::out_of_range for an index outside 0 to 2.
    m_lblmsg2.at(std::size_t(index))->setText(text);
}

QString Frmhome::loginButtonCaption() const
{
    return m_command1->text();
}

bool Frmhome::loginButtonEnabled() const
{
    return m_command1->isEnabled();
}

QString Frmhome::statusText() const
{
    return m_label3->text();
}

QString Frmhome::accountName() const
{
    return m_text1->text();
}

QString Frmhome::password() const
{
    return m_text2->text();
}

void Frmhome::clearCredentials()
{
    m_text1->clear();
    m_text2->clear();
}

void Frmhome::setCredentialsEditable(bool editable)
{
    m_text1->setEnabled(editable);
    m_text2->setEnabled(editable);
}

platform::Expected<void, QString> Frmhome::focusAccountName()
{
    // Fails instead of calling setFocus, which would not give a disabled box the focus.
    if (!m_text1->isEnabled())
        return platform::failure(QStringLiteral("Text1 cannot take the focus: it is disabled"));
    m_text1->setFocus(Qt::OtherFocusReason);
    return {};
}

void Frmhome::showState(session::SessionState state)
{
    // The switch has no default, so a value outside the enum leaves the caption unchanged.
    switch (state) {
    case session::SessionState::LoggedOut:
        m_command1->setText(texts::LoggedOut);
        return;
    case session::SessionState::LoggingIn:
    case session::SessionState::Reconnecting:
    case session::SessionState::Verifying:
        m_command1->setText(texts::LoggingIn);
        return;
    case session::SessionState::Online:
        m_command1->setText(texts::Online);
        return;
    }
}

void Frmhome::setLoginButtonEnabled(bool enabled)
{
    m_command1->setEnabled(enabled);
}

void Frmhome::showStatus(const QString& status)
{
    m_label3->setText(status);
    // The tray dock receives the same text it can also read back through its statusText callback.
    m_trayDock->statusShown(status);
}

void Frmhome::showRunTime(const QString& runTime)
{
    m_label5->setText(runTime);
}

void Frmhome::recordVisitedLink(const QString& address)
{
    m_list1->addItem(address);
    // With 1000 entries, the 1001st addition removes item 0; takeItem hands the item back to the
    // caller, hence the delete.
    while (m_list1->count() > List1Capacity)
        delete m_list1->takeItem(0);
}

void Frmhome::setForumHost(const QString& host)
{
    // The labels have no tooltips of their own, so each shows the panel's.
    m_frame2->setToolTip(texts::ForumPrefix + host);
    // The tray icon's tooltip is given the host separately, since it does not read the panel's
    // tooltip.
    m_trayDock->setForumHost(host);
}

void Frmhome::typeCredentials(const QString& account, const QString& password)
{
    m_text1->setText(account);
    m_text2->setText(password);
}

}  // namespace app
