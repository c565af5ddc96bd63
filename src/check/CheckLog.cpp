#include "check/CheckLog.h"

// Info and above by default; debug lines only when asked for.
Q_LOGGING_CATEGORY(checkLog, "quellon.check", QtInfoMsg)
