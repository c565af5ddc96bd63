#include "session/SessionLog.h"

// Info and above by default; debug lines only when asked for.
Q_LOGGING_CATEGORY(sessionLog, "quellon.session", QtInfoMsg)
