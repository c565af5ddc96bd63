// Stands in for the desktop's notification service on a private session bus:
// owns org.freedesktop.Notifications, writes every Notify call as one line
// to standard output ("Notify app=… summary=… body=…", line breaks as \n),
// and shows the latest one in a small window at the top right of the
// screen, titled "notification", so that it can be seen and captured.
// Usage: fake-notification-server (ends on SIGTERM or SIGINT)
#include "platform/StopSignals.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QVariantMap>

#include <cstdio>

namespace {

// Backslashes are doubled before line breaks become the two characters \n, so a real break and a
// typed backslash-n stay distinguishable on the single output line; reversing the order would
// double the backslash each break produces.
QString oneLine(QString text)
{
    return text.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}

}  // namespace

// Its public slots are exported as D-Bus methods of the interface named in the class info, so
// their names and signatures are what callers see.
class NotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    NotificationServer()
    {
        m_popup.setWindowTitle(QStringLiteral("notification"));
        m_popup.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        m_popup.setStyleSheet(QStringLiteral("background: #2b2b2b; color: #f0f0f0;"));
        auto* layout = new QVBoxLayout(&m_popup);
        m_summary.setStyleSheet(QStringLiteral("font-weight: bold;"));
        layout->addWidget(&m_summary);
        layout->addWidget(&m_body);
    }

public Q_SLOTS:
    // Each call gets a fresh id counting up from 1, since replacesId is ignored; the window always
    // shows only the latest summary and body.
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout)
    {
        Q_UNUSED(replacesId)
        Q_UNUSED(actions)
        std::printf("Notify app=%s icon=%s urgency=%d expire=%d summary=%s body=%s\n", qUtf8Printable(appName),
                    qUtf8Printable(appIcon), hints.value(QStringLiteral("urgency")).toInt(), expireTimeout,
                    qUtf8Printable(oneLine(summary)), qUtf8Printable(oneLine(body)));
        // Flushing makes the line reach a test reading the pipe at once rather than when the
        // buffer fills.
        std::fflush(stdout);
        m_summary.setText(summary);
        m_body.setText(body);
        // Sizing to the new text first lets the placement below use the current width.
        m_popup.adjustSize();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Keeps an 8-pixel margin from the right and top edges of the screen's available area.
        m_popup.move(screen.right() - m_popup.width() - 8, screen.top() + 8);
        m_popup.show();
        return ++m_lastId;
    }

    QStringList GetCapabilities() { return {QStringLiteral("body")}; }

    // The non-const references are returned to the caller as D-Bus out arguments alongside the
    // server name.
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion)
    {
        vendor = QStringLiteral("quellon-online tests");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("fake-notification-server");
    }

    // Closing is accepted but leaves the window shown.
    void CloseNotification(uint id) { Q_UNUSED(id) }

private:
    QWidget m_popup;
    QLabel m_summary;
    QLabel m_body;
    uint m_lastId = 0;
};

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    platform::StopSignals stopSignals;
    QObject::connect(&stopSignals, &platform::StopSignals::received, &application, &QCoreApplication::quit);
    NotificationServer server;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object is registered before the name is claimed, so it answers as soon as the name is
    // owned; either step failing ends the program with status 1.
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
                            QDBusConnection::ExportAllSlots)
        || !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fprintf(stderr, "fake-notification-server: cannot own org.freedesktop.Notifications: %s\n",
                     qUtf8Printable(bus.lastError().message()));
        return 1;
    }
    // A test can wait for this line before sending, since it comes only after the name is owned.
    std::printf("ready\n");
    std::fflush(stdout);
    return QApplication::exec();
}

#include "FakeNotificationServer.moc"
