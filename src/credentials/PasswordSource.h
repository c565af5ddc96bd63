#pragma once

#include <QString>

namespace credentials {

// Where a login's password came from, so that the words after a refused
// login send the user to the place that holds the wrong one.
enum class PasswordSource {
    Keyring,         // the desktop keyring (--store-password)
    CredentialFile,  // a systemd credential in $CREDENTIALS_DIRECTORY
};

struct PasswordOrigin {
    PasswordSource source = PasswordSource::Keyring;
    QString forum = {};           // Keyring: the forum the password is stored for
    QString credentialName = {};  // CredentialFile: the credential's name (by default the account's)
};

// The command that stores the account's password for the forum, as the user
// can paste it into a shell; with the forum, or it would be stored for
// whichever forum the configuration names.
QString storePasswordCommand(const QString& account, const QString& forum);

// How a service is given a password without a keyring: the systemd
// credential of this name.
QString credentialFileAdvice(const QString& credentialName);

// What to do after the forum refused the account's password: put the right
// one where this one came from. Starts in lower case, to follow a "; ".
QString rightPasswordAdvice(const PasswordOrigin& origin, const QString& account);

}  // namespace credentials
