#pragma once

#include <QLoggingCategory>

// The maker layer's log lines ("quellon.maker"); QT_LOGGING_RULES raises or silences them.
Q_DECLARE_LOGGING_CATEGORY(makerLog)
