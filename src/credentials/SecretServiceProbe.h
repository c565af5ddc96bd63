#pragma once

#include "platform/Expected.h"

#include <QMap>
#include <QString>

namespace credentials {

// Asks the session bus directly what the keyring library only reports in
// its own (translated) words: whether a Secret Service can answer at all,
// and whether an entry is there but locked away.
class SecretServiceProbe {
public:
    // Whether a Secret Service can answer, or why none can (no session bus,
    // or no service on it that owns or can be started as
    // org.freedesktop.secrets).
    static platform::Expected<void, QString> serviceCanAnswer();

    // Whether an entry with these attributes is stored in a locked
    // collection. False when the service cannot tell.
    static bool hasLockedEntry(const QMap<QString, QString>& attributes);
};

}  // namespace credentials
