#pragma once

#include "session/SessionContext.h"

namespace session {

// The tick of Timer3: recognises the forum's answer to a login from the page
// text, success first, failure second, in every session state. Keeps nothing
// between ticks. Failing browser or control operations throw.
class OutcomeWatcher {
public:
    explicit OutcomeWatcher(const SessionContext& context);

    void tick();

private:
    void goOnline();
    void returnToLoginAfterFailure();

    SessionContext m_context;
};

}  // namespace session
