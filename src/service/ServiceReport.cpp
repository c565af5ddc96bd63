/*
 * Keeps one status per configured account, seeded with only its name, and overwrites it whenever
 * update() brings a newer one for a known name. Each change may pass on a new summary, arms the
 * list timer, and fires ready the first time every account has had its first outcome.
 */
#include "service/ServiceReport.h"

#include <algorithm>

namespace service {

namespace {

constexpr int ListIntervalMilliseconds = 1000;

}  // namespace

ServiceReport::ServiceReport(const QStringList& accounts, Outputs outputs)
    : m_outputs(std::move(outputs))
{
    m_listDue.setSingleShot(true);
    m_listDue.setInterval(ListIntervalMilliseconds);
    // The list is read when the timer fires, so it carries every change made since the timer was
    // armed.
    m_listDue.callOnTimeout([this] {
        if (m_outputs.accounts)
            m_outputs.accounts(m_accounts);
    });
    for (const QString& account : accounts) {
        AccountStatus status;
        status.account = account;
        m_accounts.push_back(std::move(status));
    }
}

void ServiceReport::update(const AccountStatus& status)
{
    const auto known = std::find_if(m_accounts.begin(), m_accounts.end(),
                                    [&](const AccountStatus& account) { return account.account == status.account; });
    // A name not given at construction is ignored: no summary, list or ready follows.
    if (known == m_accounts.end())
        return;
    *known = status;
    // A running timer is not restarted, so a burst of changes yields one list, a second after the
    // burst's first change.
    if (!m_listDue.isActive())
        m_listDue.start();
    const QString summary = statusLine(m_accounts, QDateTime::currentDateTimeUtc());
    if (summary != m_lastSummary && m_outputs.summary)
        m_outputs.summary(summary);
    m_lastSummary = summary;
    const bool everyOutcome = std::all_of(m_accounts.begin(), m_accounts.end(),
                                          [](const AccountStatus& account) { return account.hadFirstOutcome; });
    if (everyOutcome && !m_ready) {
        m_ready = true;
        if (m_outputs.ready)
            m_outputs.ready();
    }
}

}  // namespace service
