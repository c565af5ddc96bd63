#pragma once

#include "platform/PrintableText.h"

#include <QString>
#include <QStringList>

namespace session {

// The end of a log line about a page that does not match the forum's
// profile: the key the user can set, and the phrases it now holds (as
// written in the configuration file, so made printable).
inline QString profileKeyHint(const QString& key, const QStringList& phrases = {})
{
    const QString now = phrases.isEmpty() ? QString()
                                          : QStringLiteral(" (now: %1)").arg(platform::printable(phrases.join(QStringLiteral(", "))));
    return QStringLiteral("check %1%2 in the [forum] section of the configuration file; quellon-online --check "
                          "shows what the forum's pages say")
        .arg(key, now);
}

}  // namespace session
