// The real store against a Secret Service that takes every request and
// never answers (an unlock prompt nobody sees, a hung service): it gives up
// after its limit instead of hanging the program. Runs on a session bus of
// its own (dbus-run-session), where this test owns the service's name.
#include "credentials/KeychainPasswordStore.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QElapsedTimer>

using namespace std::chrono_literals;

namespace {

class SilentSecretService final : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    // Taken, and never answered.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override
    {
        requests.append(message.member());
        return true;
    }

    QStringList requests;
};

}  // namespace

TEST(KeychainPasswordStore, GivesUpOnAKeyringThatNeverAnswers)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        GTEST_SKIP() << "no D-Bus session bus: run under dbus-run-session";
    SilentSecretService service;
    ASSERT_TRUE(bus.registerVirtualObject(QStringLiteral("/org/freedesktop/secrets"), &service,
                                          QDBusConnection::SubPath));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.secrets")));

    credentials::KeychainPasswordStore store(QStringLiteral("http://127.0.0.1:8780"), 500ms);
    const credentials::StoreChange result = store.write(QStringLiteral("alice"), QStringLiteral("s3cret"));

    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().outcome, credentials::StoreOutcome::NoKeyring);
    EXPECT_EQ(result.error().detail, QStringLiteral("the keyring did not answer within 0.5 s"));
    EXPECT_FALSE(service.requests.isEmpty()) << "the request reached the silent service";
}
