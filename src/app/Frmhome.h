#pragma once

#include "session/SessionView.h"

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
class Frmhome final : public QWidget, public session::SessionView {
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

    // What the controls show, for whoever watches the window.
    QString loginButtonCaption() const;
    bool loginButtonEnabled() const;
    QString statusText() const;

    // session::SessionView: Text1 is the account box, Text2 the password
    // box, Command1 the login button, Label3 the status, Label5 the run time
    // and List1 the visited links.
    QString accountName() const override;
    QString password() const override;
    void clearCredentials() override;
    void setCredentialsEditable(bool editable) override;
    // Text1 cannot take the focus while it is disabled. While the window is
    // hidden (in the tray, or before it is first shown) Text1 becomes the
    // window's focus control and has the focus when the window appears.
    void focusAccountName() override;
    void showState(session::SessionState state) override;
    void setLoginButtonEnabled(bool enabled) override;
    void showStatus(const QString& status) override;
    void showRunTime(const QString& runTime) override;
    void recordVisitedLink(const QString& address) override;
    void announceLoginLost(const QString& notice) override;

    // What a user does to log in, for a login started from the keyring:
    // types into Text1 and Text2, and clicks Command1 (which does nothing
    // while it is disabled).
    void typeCredentials(const QString& account, const QString& password);
    void pressLoginButton();

Q_SIGNALS:
    // Command1 was clicked (with the mouse, the keyboard, or Enter in a text box).
    void loginButtonClicked();
    // Command1 was disabled and has just been enabled (the forum's login page
    // has been seen).
    void loginButtonBecameUsable();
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
    TrayDock* m_trayDock = nullptr;
};

}  // namespace app
