#pragma once

#include "platform/Tray.h"

#include <QSystemTrayIcon>

namespace platform {

// The notification area of the desktop session, through QSystemTrayIcon.
class QtTray final : public Tray {
public:
    QtTray();

    bool isAvailable() const override;
    void add(const TrayIconData& record) override;
    void remove() override;
    void onMouseMessage(std::function<void(int message)> handler) override;

private:
    void report(QSystemTrayIcon::ActivationReason reason);

    QSystemTrayIcon m_icon;
    std::function<void(int)> m_handler;
};

}  // namespace platform
