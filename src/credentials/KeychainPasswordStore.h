#pragma once

#include "credentials/PasswordStore.h"

#include <chrono>

namespace QKeychain {
class Job;
}

namespace credentials {

// The desktop keyring (the Secret Service on Linux) through QtKeychain. Each
// password is kept under the service "quellon-online" and the key
// "<account>@<forum site>", so a password stored for one forum is never read
// for another. There is no plain-text fallback: without a keyring nothing is
// stored.
class KeychainPasswordStore final : public PasswordStore {
public:
    static constexpr auto DefaultAnswerLimit = std::chrono::seconds(60);

    // forumSite: the forum's site as the program runs with it, e.g.
    // "http://127.0.0.1:8780". answerLimit: how long a request may wait for
    // the keyring (an unlock prompt left open included) before it gives up.
    explicit KeychainPasswordStore(const QString& forumSite,
                                   std::chrono::milliseconds answerLimit = DefaultAnswerLimit);

    StoredPassword read(const QString& account) override;
    StoreChange write(const QString& account, const QString& password) override;
    StoreChange remove(const QString& account) override;

private:
    QString keyOf(const QString& account) const;
    // Starts the job and waits, in a local event loop, until it has finished
    // or the answer limit has passed; maps its error to an outcome. A read
    // job's password is the value.
    StoredPassword run(QKeychain::Job* job, const QString& account);
    // An entry the keyring would not hand out may be there but locked.
    StoreFailure notFoundOrLocked(const QString& account, StoreFailure notFound) const;

    QString m_forumSite;
    std::chrono::milliseconds m_answerLimit;
};

}  // namespace credentials
