/*
 * Declares the Qt tray. The icon, its context menu and the tooltip refresh timer are owned
 * members, while the stored handler, tooltip source and mark callbacks are called back from Qt's
 * signals.
 */
#pragma once

#include "platform/Tray.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

namespace platform {

// The notification area of the desktop session, through QSystemTrayIcon.
class QtTray final : public Tray {
public:
    QtTray();

    bool isAvailable() const override;
    void add(const TrayIconData& record) override;
    void remove() override;
    void onMouseMessage(std::function<void(int message)> handler) override;
    void setToolTip(std::function<QString()> toolTip) override;
    void setMenu(std::vector<TrayMenuEntry> entries) override;
    void notify(const QString& title, const QString& text) override;

private:
    void report(QSystemTrayIcon::ActivationReason reason);
    void refreshToolTip();
    void refreshChecks();

    QSystemTrayIcon m_icon;
    QMenu m_menu;
    QTimer m_toolTipRefresh;
    std::function<void(int)> m_handler;
    std::function<QString()> m_toolTip;
    // Each checkable action paired with the callback that gives its mark. The actions belong to
    // m_menu and are rebuilt by setMenu.
    std::vector<std::pair<QAction*, std::function<bool()>>> m_checks;
};

}  // namespace platform
