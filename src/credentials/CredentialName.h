#pragma once

#include "platform/Expected.h"

#include <QString>

namespace credentials {

// Whether `name` can name a systemd credential (systemd-creds --name=,
// LoadCredentialEncrypted=NAME:FILE) and the file that holds it, or why
// not. systemd 252 takes printable ASCII without ':' and '/'; this program
// takes the part of it that needs no quoting anywhere: ASCII letters,
// digits, '_', '-' and '.', at most 255 of them, and not "." or "..".
platform::Expected<void, QString> checkCredentialName(const QString& name);

}  // namespace credentials
