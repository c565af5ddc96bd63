#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace platform {
class Tray;
}

namespace app {

// Turns minimising the window into an icon in the notification area and
// brings the window back on a left double-click of that icon or through the
// icon's menu. Any other state than minimised is the normal one: a maximised
// state is taken back, the window's fixed size does the rest.
class TrayDock final : public QObject {
    Q_OBJECT
public:
    // What the icon's tooltip shows under the title, as the window shows it.
    struct Status {
        std::function<QString()> statusText;
        std::function<QString()> runTimeText;
    };

    // The window's title and icon become the tray icon's tip and image.
    TrayDock(QWidget& window, platform::Tray& tray, Status status);

    // Brings the window to the front: out of the tray or the minimised state.
    void showWindow();

    // Tells the user at the icon, while the window is in the tray, that the
    // login is lost and cannot be restored.
    void notifyLoginLost(const QString& text);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void windowStateChanged();
    void mouseMessage(int message);
    QString toolTip() const;

    QWidget& m_window;
    platform::Tray& m_tray;
    const Status m_status;
    bool m_iconShown = false;
};

}  // namespace app
