#pragma once

#include <QLoggingCategory>

// The app layer's log lines ("quellon.app"); QT_LOGGING_RULES raises or silences them.
Q_DECLARE_LOGGING_CATEGORY(appLog)
