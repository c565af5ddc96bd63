#pragma once

#include "platform/Expected.h"
#include "session/SessionState.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace platform {
class Tray;
}

namespace app {

class ClickableLabel;
class ExitFlow;
class TrayDock;

// The program's one window: the login panel (Frame1), the information panel
// (Frame2) and, out of sight to the right of the client area, Frame3 with the
// hidden list List1. It shows the session and reports what the user does;
// minimising puts it into the tray, and every close request goes through the
// exit confirmation.
class Frmhome final : public QWidget {
    Q_OBJECT
public:
    // Client area in twips: 4455 x 5205.
    static constexpr int ClientWidthTwips = 4455;
    static constexpr int ClientHeightTwips = 5205;
    // List1 keeps only its newest entries: nothing reads it, and the program
    // runs for days.
    static constexpr int List1Capacity = 1000;

    Frmhome(platform::Tray& tray, ExitFlow& exitFlow, QWidget* parent = nullptr);

    // The tray icon standing for the window while it is minimised.
    TrayDock& trayDock() { return *m_trayDock; }

    // The information panel, written at start-up.
    void setLblTitle(const QString& text);
    void setLblversion(const QString& text);
    void setLblmsg1(const QString& text);
    void setLblmsg2(int index, const QString& text);
    // The forum the window is pointed at, as the tooltips of the information
    // panel and the tray icon name it; the panel's texts stay as they are.
    void setForumHost(const QString& host);

    // What the controls show, for whoever watches the window.
    QString loginButtonCaption() const;
    bool loginButtonEnabled() const;
    QString statusText() const;

    // The login panel, as LoginPanel shows the session on it: Text1 is the
    // account box, Text2 the password box, Command1 the login button, Label3
    // the status, Label5 the run time and List1 the visited links.
    QString accountName() const;
    QString password() const;
    void clearCredentials();
    void setCredentialsEditable(bool editable);
    // Text1 cannot take the focus while it is disabled: that fails with the
    // reason. While the window is hidden (in the tray, or before it is first
    // shown) Text1 becomes the window's focus control and has the focus when
    // the window appears.
    platform::Expected<void, QString> focusAccountName();
    void showState(session::SessionState state);
    void setLoginButtonEnabled(bool enabled);
    void showStatus(const QString& status);
    void showRunTime(const QString& runTime);
    void recordVisitedLink(const QString& address);

    // Shows a login started from the keyring as if the user had typed it:
    // the account in Text1, the password (masked) in Text2.
    void typeCredentials(const QString& account, const QString& password);

Q_SIGNALS:
    // Command1 was clicked (with the mouse, the keyboard, or Enter in a text box).
    void loginButtonClicked();
    // One of the three maker lines of the information panel was clicked.
    void makerLinkClicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createFrame3();
    void createFrame2();
    void createFrame1();

    ExitFlow& m_exitFlow;

    QLabel* m_label3 = nullptr;
    QLabel* m_label5 = nullptr;
    QLineEdit* m_text1 = nullptr;
    QLineEdit* m_text2 = nullptr;
    QPushButton* m_command1 = nullptr;
    QLabel* m_lblTitle = nullptr;
    QLabel* m_lblversion = nullptr;
    QLabel* m_lblmsg1 = nullptr;
    std::array<ClickableLabel*, 3> m_lblmsg2{};
    QListWidget* m_list1 = nullptr;
    QWidget* m_frame2 = nullptr;
    TrayDock* m_trayDock = nullptr;
};

}  // namespace app
