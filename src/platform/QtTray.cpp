#include "platform/QtTray.h"

namespace platform {

QtTray::QtTray()
{
    QObject::connect(&m_icon, &QSystemTrayIcon::activated, &m_icon,
                     [this](QSystemTrayIcon::ActivationReason reason) { report(reason); });
}

bool QtTray::isAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void QtTray::add(const TrayIconData& record)
{
    m_icon.setIcon(record.hIcon);
    m_icon.setToolTip(record.tipText());
    m_icon.show();
}

void QtTray::remove()
{
    m_icon.hide();
}

void QtTray::onMouseMessage(std::function<void(int message)> handler)
{
    m_handler = std::move(handler);
}

void QtTray::report(QSystemTrayIcon::ActivationReason reason)
{
    // Qt reports a double-click as Trigger followed by DoubleClick; each
    // becomes the message of its own.
    int message = 0;
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        message = TrayLeftButtonUp;
        break;
    case QSystemTrayIcon::DoubleClick:
        message = TrayLeftDoubleClick;
        break;
    case QSystemTrayIcon::Context:
        message = TrayRightButtonUp;
        break;
    case QSystemTrayIcon::MiddleClick:
        message = TrayMiddleButtonUp;
        break;
    case QSystemTrayIcon::Unknown:
        return;
    }
    if (m_handler)
        m_handler(message);
}

}  // namespace platform
