/*
 * Sends sd_notify messages only when NOTIFY_SOCKET is set. When systemd asks for a watchdog, the
 * constructor also starts a timer, and stopping() halts it before announcing the stop.
 */
#include "service/SystemdNotifier.h"

#include "service/ServiceLog.h"

#include <systemd/sd-daemon.h>

#include <cstring>

namespace service {

SystemdNotifier::SystemdNotifier()
    : m_active(qEnvironmentVariableIsSet("NOTIFY_SOCKET"))
{
    uint64_t watchdogMicroseconds = 0;
    if (!m_active || sd_watchdog_enabled(0, &watchdogMicroseconds) <= 0)
        return;
    // The interval is half the watchdog period, in milliseconds: 30 000 000 µs gives 15 000 ms. It
    // is at least 1 ms, so the timer never runs with interval zero.
    m_watchdog.setInterval(int(std::max<uint64_t>(watchdogMicroseconds / 2000, 1)));
    connect(&m_watchdog, &QTimer::timeout, this, [this] { send(QByteArrayLiteral("WATCHDOG=1")); });
    m_watchdog.start();
    qCDebug(serviceLog) << "telling systemd's watchdog every" << m_watchdog.interval() << "ms that the service is alive";
}

void SystemdNotifier::ready()
{
    send(QByteArrayLiteral("READY=1"));
}

void SystemdNotifier::status(const QString& line)
{
    // One line: systemd shows the status as it is.
    QString oneLine = line;
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
    send("STATUS=" + oneLine.toUtf8());
}

void SystemdNotifier::stopping()
{
    m_watchdog.stop();
    send(QByteArrayLiteral("STATUS=logging every account out"));
    send(QByteArrayLiteral("STOPPING=1"));
}

void SystemdNotifier::send(const QByteArray& state)
{
    if (!m_active)
        return;
    const int result = sd_notify(0, state.constData());
    // sd_notify returns a negative errno. Only the key before '=' is logged, not the status text.
    if (result < 0)
        qCWarning(serviceLog).noquote() << "cannot tell systemd" << state.left(state.indexOf('=')) << "through"
                                        << qEnvironmentVariable("NOTIFY_SOCKET") << ":" << std::strerror(-result);
}

}  // namespace service
