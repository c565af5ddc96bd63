#include "platform/PlatformLog.h"

// Info and above by default; debug lines only when asked for.
Q_LOGGING_CATEGORY(platformLog, "quellon.platform", QtInfoMsg)
