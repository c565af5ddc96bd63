#pragma once

#include <QLoggingCategory>

// What a check of the forum against its profile does ("quellon.check").
Q_DECLARE_LOGGING_CATEGORY(checkLog)
