#pragma once

#include "credentials/PasswordCommands.h"

#include <functional>

namespace credentials {

// Runs read in a child process and returns what it returned. Reading the
// keyring loads its D-Bus client (GLib's), which starts threads that run
// until the process ends and keeps its libraries in memory; the service,
// which reads its passwords once at start and then runs for months, does
// it apart. The passwords come back through a pipe, never through a file or
// the command line. Call it while the process has a single thread. A child
// that ends without an answer is a failure (ExitNoStoredPassword), logged.
LoginPasswords readInChildProcess(const std::function<LoginPasswords()>& read);

}  // namespace credentials
