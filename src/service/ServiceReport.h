#pragma once

#include "service/AccountStatus.h"

#include <QStringList>
#include <QTimer>

#include <functional>
#include <vector>

namespace service {

// Gathers the accounts' status on the service's thread and passes it on
// after every change: the one-line summary when it reads differently (for
// systemd's STATUS=), the
// whole list (for the status file), and once every account has had its
// first login outcome, the moment the service is ready.
class ServiceReport {
public:
    struct Outputs {
        std::function<void(const QString& line)> summary;
        std::function<void(const std::vector<AccountStatus>& accounts)> accounts;
        std::function<void()> ready;  // at most once
    };

    ServiceReport(const QStringList& accounts, Outputs outputs);

    void update(const AccountStatus& status);

private:
    std::vector<AccountStatus> m_accounts;
    Outputs m_outputs;
    QTimer m_listDue;  // runs while a changed list waits to be passed on
    QString m_lastSummary;  // a summary is passed on only when it changes
    bool m_ready = false;
};

}  // namespace service
