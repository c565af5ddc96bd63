/*
 * Walks the links of the page snapshot taken at the start of the scan. It reports each address,
 * follows those that match the logout address and counts them.
 */
#include "session/LogoutLinkScan.h"

#include "browser/contract/WebAddress.h"
#include "session/ProfileAddress.h"
#include "session/SessionLog.h"

#include <QUrl>

namespace session {

LogoutLinkScan::LogoutLinkScan(SessionEvents& events, browser::WebBrowser& forum, const QString& forumLogoutUrl)
    : m_events(events)
    , m_forum(forum)
    , m_forumLogoutUrl(forumLogoutUrl)
{
}

int LogoutLinkScan::clickLogoutLinks()
{
    // Held through the scan: following a link starts a new page.
    const std::shared_ptr<const browser::PageSigns> page = m_forum.signs();
    // Without page signs there is no page to scan, and nothing is followed.
    if (!page)
        return 0;
    int followed = 0;
    for (int index = 0; index < page->links.size(); ++index) {
        const QString& address = page->links.at(index);
        // Every link is reported, matching or not, before it is judged.
        m_events.linkVisited(address);
        if (matchesProfileAddress(QUrl(address), QUrl(m_forumLogoutUrl))) {
            qCInfo(sessionLog).noquote() << "clicking the forum's logout link" << browser::addressForLog(QUrl(address));
            // The index refers to the snapshot's link list, which is the page order the scan
            // walks.
            m_forum.followLink(index);
            ++followed;
        }
    }
    return followed;
}

}  // namespace session
