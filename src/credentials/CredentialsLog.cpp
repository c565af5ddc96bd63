#include "credentials/CredentialsLog.h"

// Info and above by default; debug lines only when asked for.
Q_LOGGING_CATEGORY(credentialsLog, "quellon.credentials", QtInfoMsg)
