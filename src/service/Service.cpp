#include "service/Service.h"

#include "platform/ExitStatus.h"
#include "service/AccountWorker.h"
#include "service/ServiceLog.h"
#include "session/SessionContext.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace service {

namespace {

// Longer than any logout takes: one wait for the page being loaded, the
// click and the logout wait, with room for a slow forum.
constexpr int StopDeadlineMilliseconds = 3 * session::ForumWaitMilliseconds + 10000;
constexpr int WaitSliceMilliseconds = 10;

}  // namespace

Service::Service(platform::Settings settings, std::vector<session::Account> accounts)
    : m_settings(std::move(settings))
{
    m_accounts.reserve(accounts.size());
    for (session::Account& account : accounts) {
        Account& added = m_accounts.emplace_back();
        added.thread = std::make_unique<QThread>();
        added.thread->setObjectName(account.name);
        added.worker =
            std::make_unique<AccountWorker>(account.name, std::move(account.password), m_settings, m_network);
        added.worker->moveToThread(added.thread.get());
    }
    m_stopDeadline.setSingleShot(true);
    m_stopDeadline.setInterval(StopDeadlineMilliseconds);
    connect(&m_stopDeadline, &QTimer::timeout, this, &Service::giveUpWaiting);
}

// Accounts still running log out all at once, as on stop().
Service::~Service()
{
    for (Account& account : m_accounts) {
        if (account.running)
            askToLogOut(account);
    }
    // Their logouts go out through the network host on this thread, so its
    // events are handled while they finish.
    for (Account& account : m_accounts) {
        while (!account.thread->wait(QDeadlineTimer(WaitSliceMilliseconds)))
            QCoreApplication::processEvents();
    }
}

void Service::start()
{
    qCInfo(serviceLog) << "keeping" << m_accounts.size() << "account(s) online";
    for (Account& account : m_accounts) {
        connect(account.thread.get(), &QThread::finished, this, [this, &account] { onThreadFinished(account); });
        connect(account.worker.get(), &AccountWorker::ended, this, [](const QString& name) {
            qCWarning(serviceLog).noquote() << "account" << name << "has ended; the others go on";
        });
        connect(account.worker.get(), &AccountWorker::statusChanged, this, &Service::accountStatusChanged);
        account.thread->start();
        account.running = true;
        ++m_running;
        QMetaObject::invokeMethod(account.worker.get(), &AccountWorker::start, Qt::QueuedConnection);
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
    for (Account& account : m_accounts) {
        if (account.running)
            askToLogOut(account);
    }
    m_stopDeadline.start();
}

void Service::askToLogOut(Account& account)
{
    // A page's settling wait need not run out before the logout.
    account.worker->interruptWait();
    QMetaObject::invokeMethod(account.worker.get(), &AccountWorker::logOut, Qt::QueuedConnection);
}

void Service::onThreadFinished(Account& account)
{
    account.running = false;
    if (--m_running > 0)
        return;
    m_stopDeadline.stop();
    if (m_stopping) {
        qCInfo(serviceLog) << "every account is logged out";
        Q_EMIT finished(platform::ExitNormal);
    } else {
        qCWarning(serviceLog) << "no account is left to keep online";
        Q_EMIT finished(platform::ExitLoginsRefused);
    }
}

// A thread that does not finish its logout in time is stuck; the service
// ends anyway rather than hang, and says which account held it up.
void Service::giveUpWaiting()
{
    for (const Account& account : m_accounts) {
        if (account.running)
            qCCritical(serviceLog).noquote() << "account" << account.worker->account()
                                             << "did not finish logging out in time; ending without it";
    }
    std::fflush(nullptr);
    std::_Exit(platform::ExitUnexpectedError);
}

}  // namespace service
