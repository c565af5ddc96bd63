#pragma once

namespace platform {

// Exit statuses of the program (also listed in the README and the manual
// page). The last three follow the BSD sysexits convention.
enum ExitStatus : int {
    ExitNormal = 0,             // closed through the exit confirmation (after a logout, too), or
                                // handed over to the copy that was already running
    ExitUnexpectedError = 1,    // a handler failed; its description was shown
    ExitMakerUnreachable = 2,   // the maker's site gave no answer at start-up
    ExitVersionOutdated = 3,    // the maker's site publishes another version
    ExitUsage = 64,             // an unknown option, or a malformed address or configuration file
    ExitNoDisplay = 69,         // no display to show the window on
    ExitOtherCopyNotAnswering = 75,  // another copy holds the one-copy lock but did not answer
};

}  // namespace platform
