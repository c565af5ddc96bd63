#pragma once

namespace credentials {

// Keeps the passwords this process holds in clear out of core dumps and out
// of reach of the user's other processes (ptrace, /proc/PID/mem). Both
// programs call it before any password is read or typed, and it holds until
// they end. Returns false, after a warning, when the system refuses it.
bool makeProcessUndumpable();

}  // namespace credentials
