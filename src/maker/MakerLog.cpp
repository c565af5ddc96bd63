#include "maker/MakerLog.h"

// Info and above by default; debug lines only when asked for.
Q_LOGGING_CATEGORY(makerLog, "quellon.maker", QtInfoMsg)
