#pragma once

#include "session/Recovery.h"
#include "session/SessionContext.h"

namespace session {

// The outcome poll's tick: reads the verdict on the current page and
// recognises the forum's answer to a login, success first, failure second,
// in every session state, as long as the poll runs. A page that answers the
// session's own login but is neither is reported as not understood. Keeps
// nothing between ticks.
class OutcomeWatcher {
public:
    OutcomeWatcher(const SessionContext& context, Recovery& recovery);

    void tick();

private:
    void goOnline(const PageVerdict& verdict);
    void returnToLoginAfterRefusal(const QString& phrase);
    void reportUnrecognisedAnswer(const PageVerdict& verdict);

    SessionContext m_context;
    Recovery& m_recovery;
};

}  // namespace session
