#pragma once

namespace platform {

// Exit statuses of the window and the headless service (also listed in the
// README and the manual page). From 64 on they follow the BSD sysexits
// convention.
enum ExitStatus : int {
    ExitNormal = 0,             // closed through the exit confirmation (after a logout, too), or
                                // handed over to the copy that was already running
    ExitUnexpectedError = 1,    // a handler failed; its description was shown
    ExitCheckFailed = 1,        // --check: a finding failed
    ExitMakerUnreachable = 2,   // the maker's site gave no answer at start-up
    ExitVersionOutdated = 3,    // the maker's site publishes another version
    ExitServiceNotRunning = 3,  // service --status: no service is running (as systemctl status says it)
    ExitCheckIncomplete = 4,    // --check without an account: the login page holds, the rest was not checked
    ExitUsage = 64,             // an unknown option, a malformed address or configuration file, a
                                // password on the command line, an account named twice
    ExitNoPasswordGiven = 65,   // --store-password read no password
    ExitNoStoredPassword = 66,  // the keyring or the credentials directory holds no usable password
                                // for the account
    ExitLoginsRefused = 67,     // service: the forum refused every account's login
    ExitLogoutsNotConfirmed = 68,  // service: stopped, but the forum did not confirm every account's logout
    ExitNoDisplay = 69,         // no display to show the window on
    ExitOtherCopyNotAnswering = 75,  // another copy holds the one-copy lock but did not answer
    ExitKeyringLocked = 77,     // the keyring is locked, refused the program access, or answered but
                                // could not do what was asked (a later try may succeed)
    ExitNoKeyring = 78,         // no keyring service (Secret Service) to store or read passwords in,
                                // or one that did not answer
};

}  // namespace platform
