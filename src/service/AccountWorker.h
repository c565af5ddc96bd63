#pragma once

#include "platform/Settings.h"
#include "service/AccountPlatform.h"
#include "service/AccountStatusTracker.h"

#include <QObject>
#include <QString>

#include <memory>

namespace browser {
class NetworkHost;
}

namespace service {

// One account on a thread of its own. The worker is made on the service's
// thread and moved to the account's; start() and logOut() run there (call
// them queued), and everything the account uses is built and destroyed on
// that thread, except the network host it shares with the other accounts.
class AccountWorker : public QObject {
    Q_OBJECT

public:
    AccountWorker(QString account, QString password, platform::Settings settings, browser::NetworkHost& network);
    ~AccountWorker() override;

    // Tags the thread's log lines, builds the account's engine, timers and
    // session, and loads the login page.
    void start();

    // Logs the account out (see AccountSession::logOut), then ends the thread.
    void logOut();

    // Cuts short the wait the account's thread is blocked in, if any, so a
    // logOut() queued next runs sooner. Any thread.
    void interruptWait();

    const QString& account() const { return m_account; }

Q_SIGNALS:
    // The account is over without being asked to: its login was refused (or
    // dropped and refused again), not understood or not sent, or a handler
    // failed. Its thread then ends.
    void ended(const QString& account);

    // The account's status after each change; emitted on the account's thread.
    void statusChanged(const service::AccountStatus& status);

private:
    struct Parts;

    void end(const QString& reason);
    void finishThread();

    const QString m_account;
    QString m_password;  // handed over to the session when it is built
    const platform::Settings m_settings;
    browser::NetworkHost& m_network;
    InterruptibleWait m_wait;  // outlives the parts: other threads reach it
    AccountStatusTracker m_status;
    std::unique_ptr<Parts> m_parts;
};

}  // namespace service
