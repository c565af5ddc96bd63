#pragma once

#include "browser/NetworkHost.h"
#include "config/Settings.h"
#include "service/AccountStatus.h"
#include "session/Account.h"

#include <QObject>
#include <QThread>
#include <QTimer>

#include <memory>
#include <vector>

namespace service {

// Keeps several accounts online at once, every one on the service's own
// thread with its own engine and cookies. The session core never blocks,
// so one account's waits and failures never hold up another; the engines
// share one network host, and the thread count does not grow with the
// number of accounts (Qt's HTTP thread is the only other one). Ends when
// asked to (every account logged out first) or when no account is left.
class Service : public QObject {
    Q_OBJECT

public:
    Service(config::Settings settings, std::vector<session::Account> accounts);
    ~Service() override;

    void start();

    // Logs every account out at the same time, then finishes with
    // ExitNormal when the forum confirmed every logout, else with
    // ExitLogoutsNotConfirmed. A second request while stopping changes nothing.
    void stop();

Q_SIGNALS:
    // Every account has ended: see stop(); ExitLoginsRefused when each
    // account ended by itself (refused login, failed handler).
    void finished(int exitStatus);

    // An account's status changed.
    void accountStatusChanged(const service::AccountStatus& status);

private:
    struct Account;
    // How an account's run ended, once it has.
    enum class AccountOver { NotYet, Ended, LoggedOut, LogoutNotConfirmed };

    void end(Account& account, const QString& reason);
    void over(Account& account, AccountOver how);
    void giveUpWaiting();

    const config::Settings m_settings;
    // Outlives the accounts. A service has its proxy in its environment, and
    // the system's lookup would keep a thread of its own.
    browser::NetworkHost m_network{QThread::currentThread(), browser::ProxySettings::Environment};
    std::vector<std::unique_ptr<Account>> m_accounts;
    bool m_stopping = false;
    QTimer m_stopDeadline;
};

}  // namespace service
