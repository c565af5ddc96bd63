#include "credentials/KeychainPasswordStore.h"

#include "credentials/CredentialsLog.h"
#include "credentials/SecretServiceProbe.h"
#include "credentials/SecretText.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QTimer>

#include <optional>

namespace credentials {

using platform::failure;

namespace {

const QString ServiceName = QStringLiteral("quellon-online");

// What a finished job did: a read job's password (empty for the others),
// or why it did nothing.
StoredPassword outcomeOf(const QKeychain::Job& job)
{
    const QString words = job.errorString();
    switch (job.error()) {
    case QKeychain::NoError: {
        const auto* reading = qobject_cast<const QKeychain::ReadPasswordJob*>(&job);
        return reading ? reading->textData() : QString();
    }
    case QKeychain::EntryNotFound:
        return failure(StoreFailure{StoreOutcome::NotFound, words});
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        return failure(StoreFailure{StoreOutcome::Locked, words});
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        return failure(StoreFailure{StoreOutcome::NoKeyring, words});
    case QKeychain::CouldNotDeleteEntry:
    case QKeychain::OtherError:
        break;
    }
    // The library passes on the bus's and the service's own messages, in the
    // user's language; whether a keyring is there at all is asked directly.
    if (const platform::Expected<void, QString> service = SecretServiceProbe::serviceCanAnswer(); !service) {
        qCDebug(credentialsLog).noquote() << "the keyring library's words for it:" << words;
        return failure(StoreFailure{StoreOutcome::NoKeyring, service.error()});
    }
    return failure(StoreFailure{StoreOutcome::Failed, words});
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

StoredPassword KeychainPasswordStore::read(const QString& account)
{
    StoredPassword result = run(new QKeychain::ReadPasswordJob(ServiceName), account);
    if (!result && result.error().outcome == StoreOutcome::NotFound)
        return failure(notFoundOrLocked(account, std::move(result).error()));
    return result;
}

StoreChange KeychainPasswordStore::write(const QString& account, const QString& password)
{
    auto* job = new QKeychain::WritePasswordJob(ServiceName);
    job->setTextData(password);
    if (StoredPassword done = run(job, account); !done)
        return failure(std::move(done).error());
    return {};
}

StoreChange KeychainPasswordStore::remove(const QString& account)
{
    // Removing reports success for an entry that is not there, and for one
    // in a locked collection, which stays; so the entry is read first.
    StoredPassword existing = read(account);
    if (!existing)
        return failure(std::move(existing).error());
    wipe(*existing);
    if (StoredPassword done = run(new QKeychain::DeletePasswordJob(ServiceName), account); !done)
        return failure(std::move(done).error());
    return {};
}

StoredPassword KeychainPasswordStore::run(QKeychain::Job* job, const QString& account)
{
    // The job deletes itself once finished, even when it finishes after the
    // limit, when nobody waits for it any longer.
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(keyOf(account));

    std::optional<StoredPassword> answer;
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* finished) {
        answer = outcomeOf(*finished);
        loop.quit();
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(m_answerLimit);
    job->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (!answer)
        return failure(StoreFailure{
            StoreOutcome::NoKeyring,
            QStringLiteral("the keyring did not answer within %1 s").arg(double(m_answerLimit.count()) / 1000.0)});
    return std::move(*answer);
}

StoreFailure KeychainPasswordStore::notFoundOrLocked(const QString& account, StoreFailure notFound) const
{
    // QtKeychain keeps an entry in the Secret Service under these attributes;
    // a locked collection hides its entries from a read, which then reports
    // them missing.
    if (SecretServiceProbe::hasLockedEntry({{QStringLiteral("user"), keyOf(account)},
                                            {QStringLiteral("server"), ServiceName}}))
        return {StoreOutcome::Locked, QStringLiteral("the entry is in a locked collection of the keyring")};
    return notFound;
}

}  // namespace credentials
