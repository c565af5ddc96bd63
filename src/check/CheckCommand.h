#pragma once

#include "check/ForumCheck.h"
#include "platform/Settings.h"

#include <cstdio>
#include <optional>

namespace check {

// --check, the same for the window and the service: checks the forum against
// its profile with a browser of its own, without a window, and prints one
// line per finding on out. Returns ExitNormal when every finding is ok,
// ExitCheckFailed otherwise. The password is never printed or logged.
int runCheckCommand(const platform::Settings& settings, std::optional<session::Account> account, std::FILE* out);

}  // namespace check
