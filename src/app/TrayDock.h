#pragma once

#include "app/AutostartEntry.h"
#include "app/TrayIcons.h"
#include "app/TrayLook.h"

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
// state is taken back, the window's fixed size does the rest. The icon shows
// the session's look, and a session that comes to need the user while the
// window is out of sight is told once as a desktop notification.
class TrayDock final : public QObject {
    Q_OBJECT
public:
    // What the icon's tooltip and notifications show, as the window shows it.
    struct Status {
        std::function<QString()> statusText;
        std::function<QString()> runTimeText;
        std::function<QString()> accountName;
    };

    // The window's title and icon become the tray icon's tip and image. The
    // menu's 开机时启动 starts the program as it was started this time.
    TrayDock(QWidget& window, platform::Tray& tray, Status status);

    // Brings the window to the front: out of the tray or the minimised state.
    void showWindow();

    // The forum's host, for the tooltip.
    void setForumHost(const QString& host) { m_forumHost = host; }

    // The login panel shows a new status: the icon takes its look, and a look
    // that needs the user is told while the window is out of sight.
    void statusShown(const QString& status);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void windowStateChanged();
    void mouseMessage(int message);
    void showIcon();
    void toggleAutostart();
    void notifyUnseen(const StatusLook& shown);
    QString toolTip() const;

    QWidget& m_window;
    platform::Tray& m_tray;
    const Status m_status;
    const TrayIcons m_icons;
    const AutostartEntry m_autostart;
    QString m_forumHost;
    bool m_iconShown = false;
    TrayLook m_look;
    // One notification per trouble: none again until the user has seen the
    // window or the session is online again.
    bool m_noticeGiven = false;
};

}  // namespace app
