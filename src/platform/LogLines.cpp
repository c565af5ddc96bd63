/*
 * Sets Qt's process-wide message pattern: time, level, category and message.
 */
#include "platform/LogLines.h"

#include <QString>
#include <QtGlobal>

namespace platform {

void useLogLinePattern()
{
    qSetMessagePattern(QStringLiteral("%{time yyyy-MM-dd hh:mm:ss.zzz} %{type} %{category}: %{message}"));
}

}  // namespace platform
