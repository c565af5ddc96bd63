#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace service {

// Tells systemd how the service is doing (sd_notify): READY=1, STATUS=...,
// STOPPING=1, and WATCHDOG=1 from the event loop at half the unit's
// WatchdogSec=, so a service whose event loop hangs is restarted. Does
// nothing at all when NOTIFY_SOCKET is unset (not started by systemd with
// Type=notify).
class SystemdNotifier : public QObject {
    Q_OBJECT

public:
    SystemdNotifier();

    void ready();
    void status(const QString& line);
    // The status says the accounts are being logged out, then STOPPING=1.
    void stopping();

private:
    void send(const QByteArray& state);

    bool m_active;
    QTimer m_watchdog;
};

}  // namespace service
