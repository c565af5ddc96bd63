#pragma once

#include "session/LoadedPage.h"
#include "session/SessionContext.h"

namespace session {

// The keep-alive's tick reloads the forum page: that reload is what keeps
// the member online. The page it brings is judged when it has loaded.
class KeepAlive {
public:
    explicit KeepAlive(const SessionContext& context);

    // Reloads the page whatever the state; a failing reload throws.
    void tick();
    // Each loaded page; logs how the reload went when it answers one.
    void pageLoaded(const LoadedPage& page);

private:
    SessionContext m_context;
    bool m_reloadPending = false;
};

}  // namespace session
