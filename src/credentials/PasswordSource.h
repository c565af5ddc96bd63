#pragma once

#include <QString>

namespace credentials {

// Where a login's password came from, so that the words after a refused
// login send the user to the place that holds the wrong one.
enum class PasswordSource {
    Keyring,         // the desktop keyring (--store-password)
    CredentialFile,  // a systemd credential in $CREDENTIALS_DIRECTORY
};

// The command that stores the account's password for the forum, as the user
// can paste it into a shell; with the forum, or it would be stored for
// whichever forum the configuration names.
QString storePasswordCommand(const QString& account, const QString& forum);

// How a service is given the account's password without a keyring: a
// systemd credential named after the account.
QString credentialFileAdvice(const QString& account);

// What to do after the forum refused the account's password: put the right
// one where this one came from. Starts in lower case, to follow a "; ".
QString rightPasswordAdvice(PasswordSource source, const QString& account, const QString& forum);

}  // namespace credentials
