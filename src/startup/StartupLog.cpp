#include "startup/StartupLog.h"

// Info and above by default; debug lines only when asked for.
Q_LOGGING_CATEGORY(startupLog, "quellon.startup", QtInfoMsg)
