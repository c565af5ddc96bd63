#pragma once

#include <QString>

namespace credentials {

// Empty when `name` can name a systemd credential (systemd-creds --name=,
// LoadCredentialEncrypted=NAME:FILE) and the file that holds it; else why
// not. systemd 252 takes printable ASCII without ':' and '/'; this program
// takes the part of it that needs no quoting anywhere: ASCII letters,
// digits, '_', '-' and '.', at most 255 of them, and not "." or "..".
QString credentialNameProblem(const QString& name);

}  // namespace credentials
