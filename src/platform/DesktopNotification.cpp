#include "platform/DesktopNotification.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QVariantMap>

namespace platform {

namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString AppName = QStringLiteral("quellon-online");
// The icon the desktop entry installs, by its theme name.
const QString AppIcon = QStringLiteral("quellon-online");
// The notification stays until the user closes it: it tells of something to
// do, not of something passing.
constexpr int NeverExpires = 0;
constexpr uchar NormalUrgency = 1;

}  // namespace

void sendDesktopNotification(const QString& title, const QString& text,
                             std::function<void(const QString& reason)> failed)
{
    // Without an address and without the user's bus socket, connecting would
    // start a bus of its own (dbus-launch) and wait for it.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")
        && !QFileInfo::exists(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus"))) {
        failed(QStringLiteral("no D-Bus session bus (DBUS_SESSION_BUS_ADDRESS is not set)"));
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        failed(QStringLiteral("no D-Bus session bus (DBUS_SESSION_BUS_ADDRESS)"));
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Service, QStringLiteral("Notify"));
    // Servers that understand markup in the body would read an account name
    // like "<b>" as markup.
    call << AppName << 0u << AppIcon << title << text.toHtmlEscaped() << QStringList()
         << QVariantMap{{QStringLiteral("urgency"), QVariant::fromValue<uchar>(NormalUrgency)}} << NeverExpires;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [failed = std::move(failed)](QDBusPendingCallWatcher* finished) {
                         const QDBusPendingReply<uint> reply = *finished;
                         if (reply.isError())
                             failed(reply.error().name() + QStringLiteral(": ") + reply.error().message());
                         finished->deleteLater();
                     });
}

}  // namespace platform
