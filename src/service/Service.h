#pragma once

#include "browser/NetworkHost.h"
#include "platform/Settings.h"
#include "service/AccountStatus.h"
#include "session/Account.h"

#include <QObject>
#include <QThread>
#include <QTimer>

#include <memory>
#include <vector>

namespace service {

class AccountWorker;

// Keeps several accounts online at once, each on a thread of its own with
// its own engine and cookies, so one account's waits and failures never hold
// up another. The engines share one network host on the service's own
// thread, which has nothing else to wait for: their requests, answers and
// parsing run there, and with Qt's HTTP thread the service needs two
// threads besides the accounts' (when the passwords come from credential
// files: the keyring's D-Bus client leaves threads of its own). Ends when asked to (every account logged
// out first) or when no account is left.
class Service : public QObject {
    Q_OBJECT

public:
    Service(platform::Settings settings, std::vector<session::Account> accounts);
    ~Service() override;

    void start();

    // Logs every account out at the same time, then finishes with
    // ExitNormal. A second request while stopping changes nothing.
    void stop();

    // How many accounts are still running.
    int runningAccounts() const { return m_running; }

Q_SIGNALS:
    // Every account has ended: ExitNormal after stop(), ExitLoginsRefused
    // when each account ended by itself (refused login, failed handler).
    void finished(int exitStatus);

    // An account's status changed (on the service's thread).
    void accountStatusChanged(const service::AccountStatus& status);

private:
    struct Account {
        std::unique_ptr<QThread> thread;
        std::unique_ptr<AccountWorker> worker;
        bool running = false;
    };

    void askToLogOut(Account& account);
    void onThreadFinished(Account& account);
    void giveUpWaiting();

    const platform::Settings m_settings;
    // Outlives the accounts. A service has its proxy in its environment, and
    // the system's lookup would keep a thread of its own.
    browser::NetworkHost m_network{QThread::currentThread(), browser::ProxySettings::Environment};
    std::vector<Account> m_accounts;
    int m_running = 0;
    bool m_stopping = false;
    QTimer m_stopDeadline;
};

}  // namespace service
