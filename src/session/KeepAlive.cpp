/*
 * Reloads the forum page on each tick and logs what the next loaded page shows: nothing, the
 * member greeting, or neither. A flag set in tick() ties that one load to the reload.
 */
#include "session/KeepAlive.h"

#include "browser/PageText.h"
#include "session/ForumPhrases.h"
#include "session/SessionLog.h"

namespace session {

KeepAlive::KeepAlive(const SessionContext& context)
    : m_context(context)
{
}

void KeepAlive::tick()
{
    qCDebug(sessionLog) << "keep-alive: reloading the forum page";
    m_context.forum.Refresh();
    m_reloadPending = true;
}

void KeepAlive::pageLoaded(const LoadedPage& page)
{
    if (!m_reloadPending)
        return;
    // Cleared at once, so only the first load after a tick is judged.
    m_reloadPending = false;
    // Empty text counts as no page at all.
    if (page.text.isEmpty())
        qCWarning(sessionLog) << "keep-alive reload brought no page (the forum or the network is down); reloading again in a minute";
    else if (browser::contains(page.text, forum_phrases::WelcomeBack))
        qCInfo(sessionLog) << "keep-alive reload: the forum still greets the member";
    else
        qCWarning(sessionLog) << "keep-alive reload: the page no longer greets the member";
}

}  // namespace session
