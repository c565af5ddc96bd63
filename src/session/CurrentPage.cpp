/*
 * Keeps one PageVerdict per loaded document. verdict() judges again only when there is no verdict,
 * the browser gives no document, or the document differs from the one judged. forget() drops the
 * verdict after a load.
 */
#include "session/CurrentPage.h"

#include "platform/FailureStyles.h"
#include "session/SessionLog.h"

namespace session {

CurrentPage::CurrentPage(browser::WebBrowser& forum, const platform::ForumProfile& profile,
                         const QString& forumLoginUrl)
    : m_forum(forum)
    , m_profile(profile)
    , m_forumLoginUrl(forumLoginUrl)
{
}

const PageVerdict& CurrentPage::verdict()
{
    std::shared_ptr<browser::Document> document;
    platform::continueOnFailure([&] { document = m_forum.Document(); });
    if (!m_verdict || !document || document != m_verdict->document()) {
        m_verdict = PageVerdict::judge(document, m_profile, m_forumLoginUrl);
        qCDebug(sessionLog) << "page judged:" << describe(m_verdict->kind());
    }
    return *m_verdict;
}

void CurrentPage::forget()
{
    m_verdict.reset();
}

}  // namespace session
