#include "service/Service.h"

#include "platform/ExitStatus.h"
#include "platform/LogOutput.h"
#include "service/AccountPlatform.h"
#include "service/AccountSession.h"
#include "service/AccountStatusTracker.h"
#include "service/ServiceLog.h"
#include "session/QtSessionTimers.h"

#include <algorithm>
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

    bool running() const { return over == AccountOver::NotYet; }

    const QString name;
    AccountStatusTracker status;
    AccountPlatform platform;
    session::QtSessionTimers timers;
    std::optional<AccountSession> session;  // gone once the account is over
    AccountOver over = AccountOver::NotYet;
};

Service::Service(config::Settings settings, std::vector<session::Account> accounts)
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
    for (const std::unique_ptr<Account>& account : m_accounts)
        account->session->start();
}

void Service::stop()
{
    if (m_stopping) {
        qCInfo(serviceLog) << "already logging out";
        return;
    }
    m_stopping = true;
    const auto running = std::count_if(m_accounts.begin(), m_accounts.end(),
                                       [](const std::unique_ptr<Account>& account) { return account->running(); });
    qCInfo(serviceLog) << "logging out" << running << "account(s), then ending";
    if (running == 0) {
        Q_EMIT finished(platform::ExitNormal);
        return;
    }
    m_stopDeadline.start();
    for (const std::unique_ptr<Account>& account : m_accounts) {
        if (!account->running())
            continue;
        Account& stopping = *account;
        // Counted from the event loop, after the session's handler: the
        // service's own lines then carry no account's tag.
        stopping.session->logOut([this, &stopping](session::LogoutResult result) {
            const bool confirmed = session::loginEnded(result);
            QTimer::singleShot(0, this, [this, &stopping, confirmed] {
                over(stopping, confirmed ? AccountOver::LoggedOut : AccountOver::LogoutNotConfirmed);
            });
        });
    }
}

// The account's login is over for good; the others go on.
void Service::end(Account& account, const QString& reason)
{
    if (!account.running())
        return;
    const platform::ScopedLogTag tag(account.name);
    qCWarning(serviceLog).noquote() << "account ends:" << reason;
    account.status.ended(reason);
    qCWarning(serviceLog).noquote() << "account" << account.name << "has ended; the others go on";
    over(account, AccountOver::Ended);
}

// Each account's run ends once, however it ends. Its engine and timers go
// from the event loop, not from inside their own handler.
void Service::over(Account& account, AccountOver how)
{
    if (!account.running())
        return;
    account.over = how;
    QTimer::singleShot(0, this, [&account] { account.session.reset(); });
    const auto count = [this](AccountOver which) {
        return std::count_if(m_accounts.begin(), m_accounts.end(),
                             [which](const std::unique_ptr<Account>& each) { return each->over == which; });
    };
    if (count(AccountOver::NotYet) > 0)
        return;
    m_stopDeadline.stop();
    if (!m_stopping) {
        qCWarning(serviceLog) << "no account is left to keep online";
        Q_EMIT finished(platform::ExitLoginsRefused);
        return;
    }
    const auto confirmed = count(AccountOver::LoggedOut);
    const auto notConfirmed = count(AccountOver::LogoutNotConfirmed);
    if (notConfirmed == 0) {
        qCInfo(serviceLog) << "every account is logged out:" << confirmed << "logout(s) confirmed";
        Q_EMIT finished(platform::ExitNormal);
        return;
    }
    qCWarning(serviceLog).noquote() << QStringLiteral("%1 of %2 account(s) confirmed logged out; the forum may keep "
                                                      "the others logged in until their logins expire")
                                           .arg(confirmed)
                                           .arg(confirmed + notConfirmed);
    Q_EMIT finished(platform::ExitLogoutsNotConfirmed);
}

// A logout that does not finish in time is stuck; the service ends anyway
// rather than hang, and says which account held it up.
void Service::giveUpWaiting()
{
    for (const std::unique_ptr<Account>& account : m_accounts) {
        if (account->running())
            qCCritical(serviceLog).noquote() << "account" << account->name
                                             << "did not finish logging out in time; ending without it";
    }
    std::fflush(nullptr);
    std::_Exit(platform::ExitUnexpectedError);
}

}  // namespace service
