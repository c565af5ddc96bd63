#pragma once

#include <QLoggingCategory>

// The browser layer's log lines ("quellon.browser"); QT_LOGGING_RULES raises or silences them.
Q_DECLARE_LOGGING_CATEGORY(browserLog)
