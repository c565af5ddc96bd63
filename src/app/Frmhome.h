#pragma once

#include "app/ExitFlow.h"
#include "platform/QtTimer.h"
#include "session/SessionView.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace platform {
class Platform;
struct Settings;
class Tray;
}

namespace app {

class ClickableLabel;
class TrayDock;

// The program's one window: the login panel (Frame1), the information panel
// (Frame2) and, out of sight to the right of the client area, Frame3 with the
// hidden list List1. It owns the four session timers. Minimising puts it into
// the tray; every close request goes through the exit confirmation.
class Frmhome final : public QWidget, public session::SessionView {
    Q_OBJECT
public:
    // Client area in twips: 4455 x 5205.
    static constexpr int ClientWidthTwips = 4455;
    static constexpr int ClientHeightTwips = 5205;
    // List1 keeps only its newest entries: nothing reads it, and the program
    // runs for days.
    static constexpr int List1Capacity = 1000;

    Frmhome(platform::Platform& platform, platform::Tray& tray, const platform::Settings& settings,
            QWidget* parent = nullptr);

    // Timer1 (1000 ms, on), Timer2 (60000 ms), Timer3 (1000 ms), Timer4 (3000 ms).
    platform::Timer& timer1() { return m_timer1; }
    platform::Timer& timer2() { return m_timer2; }
    platform::Timer& timer3() { return m_timer3; }
    platform::Timer& timer4() { return m_timer4; }

    // The close confirmation; the session gives it the logout-link scan.
    ExitFlow& exitFlow() { return m_exitFlow; }

    // The tray icon standing for the window while it is minimised.
    TrayDock& trayDock() { return *m_trayDock; }

    // The information panel, written at start-up.
    void setLblTitle(const QString& text);
    void setLblversion(const QString& text);
    void setLblmsg1(const QString& text);
    void setLblmsg2(int index, const QString& text);

    // session::SessionView
    QString command1Caption() const override;
    void setCommand1Caption(const QString& caption) override;
    bool command1Enabled() const override;
    void setCommand1Enabled(bool enabled) override;
    QString text1() const override;
    void setText1(const QString& text) override;
    void setText1Enabled(bool enabled) override;
    QString text2() const override;
    void setText2(const QString& text) override;
    void setText2Enabled(bool enabled) override;
    // Text1 cannot take the focus while it is disabled. While the window is
    // hidden (in the tray, or before it is first shown) Text1 becomes the
    // window's focus control and has the focus when the window appears.
    void focusText1() override;
    void setLabel3(const QString& status) override;
    void setLabel5(const QString& runTime) override;
    void appendToList1(const QString& entry) override;

Q_SIGNALS:
    // Command1 was clicked (with the mouse, the keyboard, or Enter in a text box).
    void command1Clicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createFrame3();
    void createFrame2();
    void createFrame1();
    void openMakerHome();

    platform::Platform& m_platform;
    const QString m_makerHomeUrl;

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

    platform::QtTimer m_timer1{1000, true};
    platform::QtTimer m_timer2{60000};
    platform::QtTimer m_timer3{1000};
    platform::QtTimer m_timer4{3000};

    ExitFlow m_exitFlow;
};

}  // namespace app
