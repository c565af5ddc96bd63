#pragma once

#include "credentials/PasswordInput.h"
#include "credentials/PasswordStore.h"
#include "platform/Expected.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace credentials {

// How a keyring command ends: the program's exit status and the one line
// that tells the user why (without the program's name before it; the
// caller prints it on standard error). Every outcome is logged as well.
struct CommandOutcome {
    int exitStatus = 0;
    QString message;
};

// --store-password: stores the given password for the account on the forum.
CommandOutcome storePassword(PasswordStore& store, const QString& account, const QString& forum,
                             GivenPassword given);

// --forget-password: removes the account's password for the forum.
CommandOutcome forgetPassword(PasswordStore& store, const QString& account, const QString& forum);

// A login's password, read from the keyring at start-up; without one, the
// failure to report and end with.
using LoginPassword = platform::Expected<QString, CommandOutcome>;
// `withoutKeyring`, when given, is the way to do without a keyring that the
// failure names when there is none (the service's credential files).
LoginPassword readLoginPassword(PasswordReader& store, const QString& account, const QString& forum,
                                const QString& withoutKeyring = {});

// The passwords of every account a start logs in with, in their order, for
// the window and the service alike; at the first that cannot be read, only
// that failure, so nothing starts with a password missing.
using LoginPasswords = platform::Expected<QStringList, CommandOutcome>;
LoginPasswords readLoginPasswords(const QStringList& accounts,
                                  const std::function<LoginPassword(const QString& account)>& readOne);

// A login's password from the file of the systemd credential `credential`
// in `directory` ($CREDENTIALS_DIRECTORY, see CredentialFile.h); the
// credential is the account's own name unless one was named for it.
LoginPassword readCredentialPassword(const QString& directory, const QString& account, const QString& credential);

}  // namespace credentials
