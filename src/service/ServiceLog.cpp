#include "service/ServiceLog.h"

// Info and above by default; debug lines only when asked for.
Q_LOGGING_CATEGORY(serviceLog, "quellon.service", QtInfoMsg)
