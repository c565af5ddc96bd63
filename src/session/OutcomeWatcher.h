#pragma once

#include "session/LoginRecovery.h"
#include "session/SessionContext.h"

namespace session {

// The outcome poll's tick: recognises the forum's answer to a login from the
// page text, success first, failure second, in every session state. Keeps
// nothing between ticks. Failing browser or view operations throw.
class OutcomeWatcher {
public:
    OutcomeWatcher(const SessionContext& context, LoginRecovery& recovery);

    void tick();

private:
    void goOnline();
    void returnToLoginAfterFailure(const QString& phrase);

    SessionContext m_context;
    LoginRecovery& m_recovery;
};

}  // namespace session
