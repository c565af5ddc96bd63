#include "session/LogoutLinkScan.h"

#include "browser/WebAddress.h"
#include "platform/FailureStyles.h"
#include "session/ProfileAddress.h"
#include "session/SessionLog.h"

#include <QUrl>

namespace session {

using platform::continueOnFailure;

LogoutLinkScan::LogoutLinkScan(SessionEvents& events, browser::WebBrowser& forum, const QString& forumLogoutUrl)
    : m_events(events)
    , m_forum(forum)
    , m_forumLogoutUrl(forumLogoutUrl)
{
}

int LogoutLinkScan::clickLogoutLinks()
{
    int bound = -1;
    continueOnFailure([&] { bound = linkCount() - 1; });
    int clicked = 0;
    // Outlives the iterations: a failed read leaves the previous address here.
    QString address;
    for (int index = 0; index <= bound; ++index) {
        continueOnFailure([&] { address = linkAddress(index); });
        m_events.linkVisited(address);
        if (matchesProfileAddress(QUrl(address), QUrl(m_forumLogoutUrl))) {
            qCInfo(sessionLog).noquote() << "clicking the forum's logout link" << browser::addressForLog(QUrl(address));
            if (platform::leaveOnFailure([&] { clickLink(index); }))
                ++clicked;
        }
    }
    return clicked;
}

int LogoutLinkScan::linkCount() const
{
    return m_forum.Document()->links().length();
}

QString LogoutLinkScan::linkAddress(int index) const
{
    return m_forum.Document()->links().item(index).href();
}

void LogoutLinkScan::clickLink(int index) const
{
    // Holds the document while its link is clicked, even if the click replaces it.
    const std::shared_ptr<browser::Document> document = m_forum.Document();
    document->links().item(index).Click();
}

}  // namespace session
