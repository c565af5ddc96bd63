#include "service/Service.h"

#include "platform/ExitStatus.h"
#include "platform/LogOutput.h"
#include "service/AccountPlatform.h"
#include "service/AccountSession.h"
#include "service/AccountStatusTracker.h"
#include "service/ServiceLog.h"
#include "session/QtSessionTimers.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace service {

namespace {

// Longer than any logout takes: the forum's answer is waited for four
// settling periods at most, with room for a slow forum.
constexpr int StopDeadlineMilliseconds = 4 * session::SessionTimers::SettleMilliseconds + 10000;

}  // namespace

// One account and what it runs on, in the order it is built.
struct Service::Account {
    Account(Service& service, session::Account login)
        : name(login.name)
        , status(name, [&service](const AccountStatus& changed) { Q_EMIT service.accountStatusChanged(changed); })
        // A handler fails this way only unexpectedly; its description is logged.
        , platform([this, &service](int) {
            QTimer::singleShot(0, &service, [this, &service] {
                service.end(*this, QStringLiteral("a handler failed unexpectedly"));
            });
        })
    {
        session.emplace(std::move(login), service.m_network, service.m_settings, platform, timers.timers,
                        [this, &service](const QString& reason) { service.end(*this, reason); }, &status);
    }

    const QString name;
    AccountStatusTracker status;
    AccountPlatform platform;
    session::QtSessionTimers timers;
    std::optional<AccountSession> session;  // gone once the account is over
    bool running = false;
};

Service::Service(platform::Settings settings, std::vector<session::Account> accounts)
    : m_settings(std::move(settings))
{
    m_accounts.reserve(accounts.size());
    for (session::Account& account : accounts)
        m_accounts.push_back(std::make_unique<Account>(*this, std::move(account)));
    m_stopDeadline.setSingleShot(true);
    m_stopDeadline.setInterval(StopDeadlineMilliseconds);
    connect(&m_stopDeadline, &QTimer::timeout, this, &Service::giveUpWaiting);
}

Service::~Service() = default;

void Service::start()
{
    qCInfo(serviceLog) << "keeping" << m_accounts.size() << "account(s) online";
    for (const std::unique_ptr<Account>& account : m_accounts) {
        account->running = true;
        ++m_running;
        account->session->start();
    }
}

void Service::stop()
{
    if (m_stopping) {
        qCInfo(serviceLog) << "already logging out";
        return;
    }
    m_stopping = true;
    qCInfo(serviceLog) << "logging out" << m_running << "account(s), then ending";
    if (m_running == 0) {
        Q_EMIT finished(platform::ExitNormal);
        return;
    }
    m_loggingOut = m_running;
    m_stopDeadline.start();
    for (const std::unique_ptr<Account>& account : m_accounts) {
        if (!account->running)
            continue;
        Account& stopping = *account;
        stopping.session->logOut([this, &stopping](session::LogoutResult result) {
            loggedOut(stopping, result == session::LogoutResult::Confirmed
                                    || result == session::LogoutResult::NothingToEnd);
        });
    }
}

// The account's login is over for good; the others go on.
void Service::end(Account& account, const QString& reason)
{
    if (!account.running)
        return;
    const platform::ScopedLogTag tag(account.name);
    qCWarning(serviceLog).noquote() << "account ends:" << reason;
    account.status.ended(reason);
    qCWarning(serviceLog).noquote() << "account" << account.name << "has ended; the others go on";
    accountOver(account);
}

void Service::loggedOut(Account& account, bool confirmed)
{
    if (confirmed)
        ++m_confirmedLogouts;
    accountOver(account);
}

// Its engine and timers go from the event loop, not from inside their own handler.
void Service::accountOver(Account& account)
{
    account.running = false;
    QTimer::singleShot(0, this, [&account] { account.session.reset(); });
    if (--m_running > 0)
        return;
    m_stopDeadline.stop();
    if (!m_stopping) {
        qCWarning(serviceLog) << "no account is left to keep online";
        Q_EMIT finished(platform::ExitLoginsRefused);
        return;
    }
    if (m_confirmedLogouts == m_loggingOut) {
        qCInfo(serviceLog) << "every account is logged out:" << m_confirmedLogouts << "logout(s) confirmed";
        Q_EMIT finished(platform::ExitNormal);
        return;
    }
    qCWarning(serviceLog).noquote() << QStringLiteral("%1 of %2 account(s) confirmed logged out; the forum may keep "
                                                      "the others logged in until their logins expire")
                                           .arg(m_confirmedLogouts)
                                           .arg(m_loggingOut);
    Q_EMIT finished(platform::ExitLogoutsNotConfirmed);
}

// A logout that does not finish in time is stuck; the service ends anyway
// rather than hang, and says which account held it up.
void Service::giveUpWaiting()
{
    for (const std::unique_ptr<Account>& account : m_accounts) {
        if (account->running)
            qCCritical(serviceLog).noquote() << "account" << account->name
                                             << "did not finish logging out in time; ending without it";
    }
    std::fflush(nullptr);
    std::_Exit(platform::ExitUnexpectedError);
}

}  // namespace service
