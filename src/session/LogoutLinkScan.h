#pragma once

#include "browser/contract/WebBrowser.h"
#include "session/SessionEvents.h"

#include <QString>

namespace session {

// Examines every link of the forum page in page order, reports its address
// and follows it when the address matches the forum's logout address
// (session/ProfileAddress.h). The links are those of the page shown when
// the scan starts, whether it was kept as a document or only judged.
class LogoutLinkScan {
public:
    LogoutLinkScan(SessionEvents& events, browser::WebBrowser& forum, const QString& forumLogoutUrl);

    // Returns how many logout links were followed.
    int clickLogoutLinks();

private:
    SessionEvents& m_events;
    browser::WebBrowser& m_forum;
    QString m_forumLogoutUrl;
};

}  // namespace session
