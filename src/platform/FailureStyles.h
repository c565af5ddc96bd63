#pragma once

#include <functional>

namespace platform {

class Platform;

// The three ways a handler deals with a failing step. A failing step is any
// std::exception (browser operations throw browser::Error) escaping it.
//
// 1. Unexpected error: the handler has no failure handling of its own; the
//    error's description is shown in a message box and the program ends.
// 2. Leave the tick: the first failing step ends the handler silently.
// 3. Continue with the next step: a failing step is skipped.

// Style 1. Runs the handler; a failure shows its description and ends the
// program with ExitUnexpectedError.
void runGuarded(Platform& platform, const std::function<void()>& handler);

// Style 2. Runs the handler; a failure ends it silently. Returns false when it failed.
bool leaveOnFailure(const std::function<void()>& handler);

// Style 3: runs the step and swallows its failure.
void continueOnFailure(const std::function<void()>& step);

}  // namespace platform
