/*
 * Reacts to loaded pages while logged out. A login page clears the failure count and the retry
 * timer, and an empty page from the login address schedules a reload. scheduleRetry turns the
 * failure count into a delay and a tick count. tick counts down and navigates at zero, and the
 * page that results comes back through pageLoaded.
 */
#include "session/LoginPageRetry.h"

#include "browser/PageText.h"
#include "session/ForumPhrases.h"
#include "session/SessionLog.h"
#include "session/SessionTexts.h"

#include <QUrl>

#include <algorithm>

namespace session {

LoginPageRetry::LoginPageRetry(const SessionContext& context)
    : m_context(context)
{
}

void LoginPageRetry::pageLoaded(const QString& url, const LoadedPage& page)
{
    if (!m_context.state.is(SessionState::LoggedOut))
        return;

    if (browser::contains(page.text, forum_phrases::LoginPage)) {
        // Without earlier failures the status line is left as it is.
        if (m_failures == 0)
            return;
        qCInfo(sessionLog) << "the forum's login page loaded after" << m_failures << "failed load(s)";
        m_failures = 0;
        m_context.timers.loginPageRetry.setEnabled(false);
        m_context.view.showStatus(texts::StatusNotLoggedIn);
        return;
    }
    // Only an empty page loaded from the login address itself counts as a failed load; any other
    // page is ignored here.
    if (!page.text.isEmpty() || QUrl(url) != QUrl(m_context.settings.ForumLoginUrl))
        return;
    scheduleRetry(QStringLiteral("the forum's login page did not load"));
}

void LoginPageRetry::loginUnanswered()
{
    m_context.state.enter(SessionState::LoggedOut);
    scheduleRetry(QStringLiteral("the forum did not answer the login within %1 s; back to the login page")
                      .arg(UnansweredLoginSeconds));
}

void LoginPageRetry::scheduleRetry(const QString& why)
{
    ++m_failures;
    const int delay = delaySeconds();
    // The delay in seconds is turned into a number of retry timer ticks.
    m_ticksLeft = delay / (SessionTimers::LoginPageRetryMilliseconds / 1000);
    qCWarning(sessionLog).noquote() << why + QStringLiteral("; trying again in") << delay << "s";
    m_context.view.showStatus(texts::StatusForumUnreachable);
    m_context.timers.loginPageRetry.setEnabled(true);
}

void LoginPageRetry::tick()
{
    // The timer is switched off before navigating, so each schedule yields one reload until the
    // next failure reschedules it.
    if (--m_ticksLeft > 0)
        return;
    m_context.timers.loginPageRetry.setEnabled(false);
    qCInfo(sessionLog).nospace() << "loading the forum's login page again (retry " << m_failures << ")";
    m_context.forum.Navigate(m_context.settings.ForumLoginUrl);
}

int LoginPageRetry::delaySeconds() const
{
    // For example, failures 1, 2 and 3 give 10, 20 and 40 s, while the sixth would give 320 s and
    // is capped to 300 s. Limiting the shift to 8 keeps 10 << n small however many failures pile
    // up.
    const int doublings = std::min(m_failures - 1, 8);
    return std::min(FirstDelaySeconds << doublings, LongestDelaySeconds);
}

}  // namespace session
