#pragma once

#include <QLoggingCategory>

// The session layer's log lines ("quellon.session"); QT_LOGGING_RULES raises or silences them.
Q_DECLARE_LOGGING_CATEGORY(sessionLog)
