#pragma once

#include "platform/Expected.h"

#include <QString>

namespace credentials {

// Why an account's password was not read from a credential file.
enum class CredentialFileOutcome {
    Missing,     // no such file or folder
    Unsafe,      // readable by others, owned by someone else, not a plain file, or in a folder others
                 // may change: refused unread
    Unusable,    // unreadable, empty, too long or not UTF-8
};

struct CredentialFileFailure {
    CredentialFileOutcome outcome = CredentialFileOutcome::Unusable;
    QString detail;  // why, for the user and the log; never holds the password
};

// The password, or why it was not read.
using CredentialFilePassword = platform::Expected<QString, CredentialFileFailure>;

// The password of `account` from the file `directory/account`, the way
// systemd hands a service its secrets (LoadCredential=,
// LoadCredentialEncrypted= put them into $CREDENTIALS_DIRECTORY). The file
// must belong to the running user and be readable by nobody else; the
// folder must be no symbolic link, writable by its owner alone, and
// owned by the running user (a user service's is) or by root (a system
// service's is, with read access for the service's user). One trailing
// line end ("\n" or "\r\n") is not part of the password. An account
// name that is not a plain file name ("a/b", "..") names no file.
CredentialFilePassword readCredentialFile(const QString& directory, const QString& account);

}  // namespace credentials
