#pragma once

#include "browser/WebBrowser.h"
#include "session/PageVerdict.h"

#include <optional>

namespace session {

// The verdict on the page the forum browser shows: judged the first time a
// handler asks after a page has loaded, then kept for every other handler
// and every later tick until the next page replaces it.
class CurrentPage {
public:
    CurrentPage(browser::WebBrowser& forum, const platform::ForumProfile& profile, const QString& forumLoginUrl);

    const PageVerdict& verdict();
    // A page has loaded: the next question judges it afresh.
    void forget();

private:
    browser::WebBrowser& m_forum;
    const platform::ForumProfile& m_profile;
    const QString m_forumLoginUrl;
    std::optional<PageVerdict> m_verdict;
};

}  // namespace session
