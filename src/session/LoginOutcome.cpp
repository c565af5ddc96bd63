/*
 * Maps each login outcome kind to the short word used in session log lines.
 */
#include "session/LoginOutcome.h"

namespace session {

const char* describe(LoginOutcome::Kind kind)
{
    switch (kind) {
    case LoginOutcome::Kind::Accepted:
        return "accepted";
    case LoginOutcome::Kind::Refused:
        return "refused";
    case LoginOutcome::Kind::NotSent:
        return "not sent";
    case LoginOutcome::Kind::Unanswered:
        return "unanswered";
    case LoginOutcome::Kind::Unrecognised:
        return "unrecognised";
    case LoginOutcome::Kind::Dropped:
        return "dropped";
    case LoginOutcome::Kind::Restored:
        return "restored";
    case LoginOutcome::Kind::LostForGood:
        return "lost for good";
    }
    // Reached only for a value that is none of the listed kinds, such as an integer cast to Kind.
    return "unknown";
}

}  // namespace session
