#pragma once

#include "credentials/PasswordStore.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <map>

namespace testing_support {

// The keyring for tests: a map of account to password, and for the next
// calls, in order, an outcome to answer with instead of the map's.
class FakePasswordStore final : public credentials::PasswordStore {
public:
    // The next call answers with this outcome and leaves the map alone.
    void answerNextWith(credentials::StoreOutcome outcome, const QString& detail)
    {
        m_answers.push_back({outcome, detail});
    }

    credentials::StoredPassword read(const QString& account) override
    {
        calls.append(QStringLiteral("read:") + account);
        if (!m_answers.empty())
            return programmed();
        const auto stored = passwords.find(account);
        if (stored == passwords.end())
            return notFound();
        return stored->second;
    }

    credentials::StoreChange write(const QString& account, const QString& password) override
    {
        calls.append(QStringLiteral("write:") + account);
        if (!m_answers.empty())
            return programmed();
        passwords[account] = password;
        return {};
    }

    credentials::StoreChange remove(const QString& account) override
    {
        calls.append(QStringLiteral("remove:") + account);
        if (!m_answers.empty())
            return programmed();
        if (passwords.erase(account) == 0)
            return notFound();
        return {};
    }

    std::map<QString, QString> passwords;
    QStringList calls;  // "read:alice", "write:alice", "remove:alice", in order

private:
    static platform::Unexpected<credentials::StoreFailure> notFound()
    {
        return platform::failure(
            credentials::StoreFailure{credentials::StoreOutcome::NotFound, QStringLiteral("Entry not found")});
    }

    platform::Unexpected<credentials::StoreFailure> programmed()
    {
        credentials::StoreFailure answer = m_answers.front();
        m_answers.pop_front();
        return platform::failure(std::move(answer));
    }

    std::deque<credentials::StoreFailure> m_answers;
};

}  // namespace testing_support
