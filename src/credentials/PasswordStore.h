#pragma once

#include <QString>

namespace credentials {

// How a keyring request ended.
enum class StoreOutcome {
    Done,         // stored, read or removed
    NotFound,     // no password is stored for the account on this forum
    Locked,       // the keyring is locked, or refused the program access
    NoKeyring,    // no keyring service answers
    Failed,       // anything else; detail says what
};

struct StoreResult {
    StoreOutcome outcome = StoreOutcome::Failed;
    QString detail;    // the keyring's own words, for the log; never holds the password
    QString password;  // read(): the stored password when Done
};

// Reading a password, as a start-up's login needs it: one per account and
// forum. Blocks until the keyring has answered or given up. Real:
// KeychainPasswordStore, or ChildKeyringReader for a program that runs on
// long after; tests: FakePasswordStore.
class PasswordReader {
public:
    virtual ~PasswordReader() = default;

    virtual StoreResult read(const QString& account) = 0;
};

// The desktop keyring, as the program uses it: one password per account and
// forum. Every call blocks until the keyring has answered or given up, so a
// caller never sees a half-done request. Real: KeychainPasswordStore;
// tests: FakePasswordStore.
class PasswordStore : public PasswordReader {
public:
    virtual StoreResult write(const QString& account, const QString& password) = 0;
    virtual StoreResult remove(const QString& account) = 0;
};

}  // namespace credentials
