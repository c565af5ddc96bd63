#pragma once

#include "platform/Expected.h"

#include <QString>

namespace credentials {

// Why a keyring request did not do what was asked. Numbered from 1: the
// keyring reader's pipe sends 0 for a password read.
enum class StoreOutcome {
    NotFound = 1,  // no password is stored for the account on this forum
    Locked,        // the keyring is locked, or refused the program access
    NoKeyring,     // no keyring service answers
    Failed,        // anything else; detail says what
};

struct StoreFailure {
    StoreOutcome outcome = StoreOutcome::Failed;
    QString detail;  // the keyring's own words, for the log; never holds the password
};

// The stored password, or why there is none.
using StoredPassword = platform::Expected<QString, StoreFailure>;
// A password stored or removed, or why not.
using StoreChange = platform::Expected<void, StoreFailure>;

// Reading a password, as a start-up's login needs it: one per account and
// forum. Blocks until the keyring has answered or given up. Real:
// KeychainPasswordStore, or ChildKeyringReader for a program that runs on
// long after; tests: FakePasswordStore.
class PasswordReader {
public:
    virtual ~PasswordReader() = default;

    virtual StoredPassword read(const QString& account) = 0;
};

// The desktop keyring, as the program uses it: one password per account and
// forum. Every call blocks until the keyring has answered or given up, so a
// caller never sees a half-done request. Real: KeychainPasswordStore;
// tests: FakePasswordStore.
class PasswordStore : public PasswordReader {
public:
    virtual StoreChange write(const QString& account, const QString& password) = 0;
    virtual StoreChange remove(const QString& account) = 0;
};

}  // namespace credentials
