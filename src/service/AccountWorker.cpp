/*
 * Runs one account on its thread: start() builds the platform, the timers and the session in that
 * order and starts the login, and end() or logOut() destroys them and quits the thread. The status
 * tracker lives as long as the worker and turns every change into the statusChanged signal.
 */
#include "service/AccountWorker.h"

#include "platform/LogOutput.h"
#include "service/AccountPlatform.h"
#include "service/AccountSession.h"
#include "service/ServiceLog.h"
#include "session/QtSessionTimers.h"

#include <QThread>
#include <QTimer>

#include <utility>

namespace service {

// What the account runs on, in the order it is built.
struct AccountWorker::Parts {
    Parts(AccountWorker& worker, QString password)
        // A handler fails this way only unexpectedly; its description is logged.
        : platform(worker.m_wait, [&worker](int) {
            // Deferred with the worker as context, so the account ends after the failing handler
            // has returned, and not at all once the worker is gone.
            QTimer::singleShot(0, &worker, [&worker] { worker.end(QStringLiteral("a handler failed unexpectedly")); });
        })
        , session({worker.m_account, std::move(password)}, worker.m_network, worker.m_settings, platform, timers.timers,
                  [&worker](const QString& reason) { worker.end(reason); }, &worker.m_status)
    {
    }

    AccountPlatform platform;
    session::QtSessionTimers timers;
    AccountSession session;
};

AccountWorker::AccountWorker(QString account, QString password, platform::Settings settings,
                             browser::NetworkHost& network)
    : m_account(std::move(account))
    , m_password(std::move(password))
    , m_settings(std::move(settings))
    , m_network(network)
    , m_status(m_account, [this](const AccountStatus& status) { Q_EMIT statusChanged(status); })
{
}

AccountWorker::~AccountWorker() = default;

void AccountWorker::start()
{
    platform::tagThisThreadsLogLines(m_account);
    // The password is moved out, leaving m_password empty.
    m_parts = std::make_unique<Parts>(*this, std::exchange(m_password, QString()));
    m_parts->session.start();
}

void AccountWorker::interruptWait()
{
    m_wait.interrupt();
}

void AccountWorker::logOut()
{
    if (m_parts)
        m_parts->session.logOut();
    finishThread();
}

void AccountWorker::end(const QString& reason)
{
    // Without parts there is nothing to end, so a second end does nothing.
    if (!m_parts)
        return;
    qCWarning(serviceLog).noquote() << "account ends:" << reason;
    m_status.ended(reason);
    finishThread();
    Q_EMIT ended(m_account);
}

void AccountWorker::finishThread()
{
    m_parts.reset();
    thread()->quit();
}

}  // namespace service
