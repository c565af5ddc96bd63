#pragma once

#include <QString>
#include <QStringList>

namespace startup {

// The accounts a file names for the service (--accounts-file): one account
// per line, as UTF-8; blank lines and lines starting with '#' say nothing,
// and the spaces around a name are not part of it.
struct AccountsFile {
    QStringList accounts;
    QString problem;  // why the file cannot be used; empty when it can
};

AccountsFile readAccountsFile(const QString& path);

}  // namespace startup
