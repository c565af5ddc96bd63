#pragma once

#include <QLoggingCategory>

// What the platform does instead of a desktop ("quellon.platform"): message
// boxes nobody can answer, addresses nobody can open.
Q_DECLARE_LOGGING_CATEGORY(platformLog)
