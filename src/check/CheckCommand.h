#pragma once

#include "check/ForumCheck.h"
#include "config/Settings.h"

#include <cstdio>
#include <optional>

namespace check {

// --check, the same for the window and the service: checks the forum against
// its profile with a browser of its own, without a window, and prints on out
// one line per finding (with the parts of the page that matter indented
// beneath it), then the configuration it proposes. With sendWrongLogin
// (--check-refusal) one wrong login goes first. Returns ExitNormal when
// every finding holds, ExitCheckFailed when one fails, ExitCheckIncomplete
// when none fails but no account was given to check the rest with. The
// password is never printed or logged.
int runCheckCommand(const config::Settings& settings, std::optional<session::Account> account, std::FILE* out,
                    bool sendWrongLogin = false);

}  // namespace check
