#pragma once

#include <QLoggingCategory>

// The headless service's own log lines ("quellon.service"): accounts started,
// ended and logged out, signals received.
Q_DECLARE_LOGGING_CATEGORY(serviceLog)
