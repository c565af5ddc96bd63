#pragma once

namespace platform {

// Exit statuses of the program (also listed in the README).
enum ExitStatus : int {
    ExitNormal = 0,             // closed through the exit confirmation (after a logout, too)
    ExitUnexpectedError = 1,    // a handler failed; its description was shown
    ExitMakerUnreachable = 2,   // the maker's site gave no answer at start-up
    ExitVersionOutdated = 3,    // the maker's site publishes another version
};

}  // namespace platform
