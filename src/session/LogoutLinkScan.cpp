#include "session/LogoutLinkScan.h"

#include "browser/WebAddress.h"
#include "platform/FailureStyles.h"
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

void LogoutLinkScan::clickLogoutLinks()
{
    scan([](const std::function<void()>& step) { step(); });
}

void LogoutLinkScan::clickLogoutLinksSkippingFailures()
{
    scan(&platform::continueOnFailure);
}

void LogoutLinkScan::scan(StepRunner runStep)
{
    int bound = -1;
    runStep([&] { bound = linkCount() - 1; });
    // Outlives the iterations: a failed read leaves the previous address here.
    QString address;
    for (int index = 0; index <= bound; ++index) {
        runStep([&] { address = linkAddress(index); });
        runStep([&] { m_events.linkVisited(address); });
        if (matchesProfileAddress(QUrl(address), QUrl(m_forumLogoutUrl))) {
            qCInfo(sessionLog).noquote() << "clicking the forum's logout link" << browser::addressForLog(QUrl(address));
            runStep([&] { clickLink(index); });
        }
    }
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
