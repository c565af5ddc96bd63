#pragma once

#include "platform/Expected.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace startup {

// The accounts a file names for the service (--accounts-file): one account
// per line, as UTF-8; blank lines and lines starting with '#' say nothing,
// and the spaces around a name are not part of it. A line "NAME CREDENTIAL"
// names the systemd credential that holds the account's password: the last
// word of a line with a space or tab in it is the credential's name, so an
// account whose name holds a space is always followed by one.
struct AccountsFile {
    QStringList accounts;
    QHash<QString, QString> credentialNames;  // account -> credential, where one is named
};

// The file's accounts, or why the file cannot be used.
platform::Expected<AccountsFile, QString> readAccountsFile(const QString& path);

}  // namespace startup
