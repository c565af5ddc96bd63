/*
 * Asks the D-Bus session bus directly about the Secret Service: whether it owns its name now or
 * can be started on demand, and whether an attribute search finds entries in a locked collection.
 * Every bus call blocks for at most ProbeLimitMilliseconds.
 */
#include "credentials/SecretServiceProbe.h"

#include "credentials/CredentialsLog.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>

namespace credentials {

namespace {

const QString SecretServiceName = QStringLiteral("org.freedesktop.secrets");
// A bus that does not answer in this time counts as none.
constexpr int ProbeLimitMilliseconds = 5000;

}  // namespace

platform::Expected<void, QString> SecretServiceProbe::serviceCanAnswer()
{
    using platform::failure;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus there is nothing to ask, and the failure carries the bus's own error
    // text.
    if (!bus.isConnected())
        return failure(QStringLiteral("no D-Bus session bus (%1)").arg(bus.lastError().message()));
    QDBusConnectionInterface* busInterface = bus.interface();
    if (!busInterface)
        return failure(QStringLiteral("the D-Bus session bus does not answer"));
    const QDBusReply<bool> owned = busInterface->isServiceRegistered(SecretServiceName);
    // An invalid or false reply is not yet a failure: the service may still be startable.
    if (owned.isValid() && owned.value())
        return {};
    // ListActivatableNames asks the bus daemon for the names it can start on first use. Such a
    // service counts as able to answer.
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                      QStringLiteral("org.freedesktop.DBus"),
                                                      QStringLiteral("ListActivatableNames"));
    const QDBusReply<QStringList> startable = bus.call(ask, QDBus::Block, ProbeLimitMilliseconds);
    if (startable.isValid() && startable.value().contains(SecretServiceName))
        return {};
    // This is reached when the name is neither owned nor startable, or when both bus calls failed.
    return failure(QStringLiteral("no Secret Service (%1) on the D-Bus session bus").arg(SecretServiceName));
}

bool SecretServiceProbe::hasLockedEntry(const QMap<QString, QString>& attributes)
{
    // The static makes the type registration happen once, so the attribute map can be sent as a
    // D-Bus dictionary. Only the side effect is needed.
    static const QMetaType attributesType = qDBusRegisterMetaType<QMap<QString, QString>>();
    Q_UNUSED(attributesType);
    QDBusMessage search = QDBusMessage::createMethodCall(SecretServiceName, QStringLiteral("/org/freedesktop/secrets"),
                                                         QStringLiteral("org.freedesktop.Secret.Service"),
                                                         QStringLiteral("SearchItems"));
    search << QVariant::fromValue(attributes);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(search, QDBus::Block, ProbeLimitMilliseconds);
    // SearchItems answers (unlocked paths, locked paths).
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2) {
        qCDebug(credentialsLog) << "the Secret Service did not list matching entries:" << reply.errorMessage();
        return false;
    }
    const auto locked = qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(1));
    // Any one path in the locked list is enough.
    return !locked.isEmpty();
}

}  // namespace credentials
