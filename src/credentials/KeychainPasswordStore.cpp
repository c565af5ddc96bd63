#include "credentials/KeychainPasswordStore.h"

#include "credentials/CredentialsLog.h"
#include "credentials/SecretServiceProbe.h"
#include "credentials/SecretText.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QTimer>

#include <optional>

namespace credentials {

namespace {

const QString ServiceName = QStringLiteral("quellon-online");

StoreResult outcomeOf(const QKeychain::Job& job)
{
    const QString words = job.errorString();
    switch (job.error()) {
    case QKeychain::NoError:
        return {StoreOutcome::Done, {}, {}};
    case QKeychain::EntryNotFound:
        return {StoreOutcome::NotFound, words, {}};
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        return {StoreOutcome::Locked, words, {}};
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        return {StoreOutcome::NoKeyring, words, {}};
    case QKeychain::CouldNotDeleteEntry:
    case QKeychain::OtherError:
        break;
    }
    // The library passes on the bus's and the service's own messages, in the
    // user's language; whether a keyring is there at all is asked directly.
    if (const std::optional<QString> reason = SecretServiceProbe::whyNoService()) {
        qCDebug(credentialsLog).noquote() << "the keyring library's words for it:" << words;
        return {StoreOutcome::NoKeyring, *reason, {}};
    }
    return {StoreOutcome::Failed, words, {}};
}

}  // namespace

KeychainPasswordStore::KeychainPasswordStore(const QString& forumSite, std::chrono::milliseconds answerLimit)
    : m_forumSite(forumSite)
    , m_answerLimit(answerLimit)
{
}

QString KeychainPasswordStore::keyOf(const QString& account) const
{
    return account + QLatin1Char('@') + m_forumSite;
}

StoreResult KeychainPasswordStore::read(const QString& account)
{
    StoreResult result = run(new QKeychain::ReadPasswordJob(ServiceName), account);
    if (result.outcome == StoreOutcome::NotFound)
        return notFoundOrLocked(account, result);
    return result;
}

StoreResult KeychainPasswordStore::write(const QString& account, const QString& password)
{
    auto* job = new QKeychain::WritePasswordJob(ServiceName);
    job->setTextData(password);
    return run(job, account);
}

StoreResult KeychainPasswordStore::remove(const QString& account)
{
    // Removing reports success for an entry that is not there, and for one
    // in a locked collection, which stays; so the entry is read first.
    StoreResult existing = read(account);
    wipe(existing.password);
    if (existing.outcome != StoreOutcome::Done)
        return existing;
    return run(new QKeychain::DeletePasswordJob(ServiceName), account);
}

StoreResult KeychainPasswordStore::run(QKeychain::Job* job, const QString& account)
{
    // The job deletes itself once finished, even when it finishes after the
    // limit, when nobody waits for it any longer.
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(keyOf(account));

    std::optional<StoreResult> answer;
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* finished) {
        answer = outcomeOf(*finished);
        if (auto* reading = qobject_cast<QKeychain::ReadPasswordJob*>(finished);
            reading && answer->outcome == StoreOutcome::Done)
            answer->password = reading->textData();
        loop.quit();
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(m_answerLimit);
    job->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (!answer)
        return {StoreOutcome::NoKeyring,
                QStringLiteral("the keyring did not answer within %1 s").arg(double(m_answerLimit.count()) / 1000.0),
                {}};
    return std::move(*answer);
}

StoreResult KeychainPasswordStore::notFoundOrLocked(const QString& account, StoreResult notFound) const
{
    // QtKeychain keeps an entry in the Secret Service under these attributes;
    // a locked collection hides its entries from a read, which then reports
    // them missing.
    if (SecretServiceProbe::hasLockedEntry({{QStringLiteral("user"), keyOf(account)},
                                            {QStringLiteral("server"), ServiceName}}))
        return {StoreOutcome::Locked, QStringLiteral("the entry is in a locked collection of the keyring"), {}};
    return notFound;
}

}  // namespace credentials
