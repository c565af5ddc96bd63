#pragma once

#include <QString>

namespace session {

// How a login ended, as the session reports it to its front ends. detail
// carries what the front end may show or log: the forum's refusing phrase,
// why the login was not sent, or the start of a page that was not
// understood. It never holds the password.
struct LoginOutcome {
    enum class Kind {
        Accepted,      // the forum greets the account
        Refused,       // the forum refused it; detail: the phrase it said so with
        NotSent,       // the engine would not send the form; detail: why
        Unanswered,    // no answer within UnansweredLoginSeconds; the login page is loaded again
        Unrecognised,  // the forum answered with a page that is neither; detail: its text's start
        Dropped,       // the forum forgot an online login; the session logs in again
        Restored,      // the new login after a drop was accepted
        LostForGood,   // the new login after a drop was refused; detail: the phrase
    };

    Kind kind;
    QString detail;
};

// For log lines: "accepted", "refused", …
const char* describe(LoginOutcome::Kind kind);

}  // namespace session
