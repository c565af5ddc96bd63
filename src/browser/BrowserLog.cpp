#include "browser/BrowserLog.h"

// Info and above by default; debug lines only when asked for.
Q_LOGGING_CATEGORY(browserLog, "quellon.browser", QtInfoMsg)
