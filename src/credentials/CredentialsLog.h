#pragma once

#include <QLoggingCategory>

// What the keyring answers and what the password commands make of it
// ("quellon.credentials"). Never the password itself.
Q_DECLARE_LOGGING_CATEGORY(credentialsLog)
