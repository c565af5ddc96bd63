#include "app/AppLog.h"

// Info and above by default; debug lines only when asked for.
Q_LOGGING_CATEGORY(appLog, "quellon.app", QtInfoMsg)
