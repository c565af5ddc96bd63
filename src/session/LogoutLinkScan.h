#pragma once

#include "browser/WebBrowser.h"
#include "session/SessionEvents.h"

#include <QString>

namespace session {

// Examines every link of the forum page in collection order, reports its
// address and clicks it when the address matches the forum's logout
// address (session/ProfileAddress.h). The number of links is read once; every other step looks the
// document up afresh, so a document replaced by a click is read from there
// on. A failing step is skipped: a link whose address cannot be read is
// taken with the address read before it (empty for the first link); when
// the number of links cannot be read, no link is examined.
class LogoutLinkScan {
public:
    LogoutLinkScan(SessionEvents& events, browser::WebBrowser& forum, const QString& forumLogoutUrl);

    // Returns how many logout links were clicked.
    int clickLogoutLinks();

private:
    int linkCount() const;
    QString linkAddress(int index) const;
    void clickLink(int index) const;

    SessionEvents& m_events;
    browser::WebBrowser& m_forum;
    QString m_forumLogoutUrl;
};

}  // namespace session
