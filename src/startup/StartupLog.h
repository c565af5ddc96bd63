#pragma once

#include <QLoggingCategory>

// What a start makes of its command line and configuration file ("quellon.startup").
Q_DECLARE_LOGGING_CATEGORY(startupLog)
