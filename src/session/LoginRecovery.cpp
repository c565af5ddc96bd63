/*
 * Watches loaded pages for an online member being shown the guest view, then drives a fresh login.
 * It navigates to the login page, waits for a page with a password input and hands that page to
 * the Login it was given. m_attemptedThisPeriod, which keepAliveTick clears each period, limits
 * how often attempts are made, and keepAliveTick also repeats an unanswered attempt. succeeded and
 * refused end the recovery; refused also stops the keep-alive timer.
 */
#include "session/LoginRecovery.h"

#include "browser/PageText.h"
#include "platform/FailureStyles.h"
#include "session/ForumPhrases.h"
#include "session/LoginButton.h"
#include "session/SessionLog.h"
#include "session/SessionTexts.h"

namespace session {

namespace {

// Scans every element and stops at the first password input.
bool hasPasswordInput(browser::Document& page)
{
    browser::ElementCollection& all = page.All();
    const int count = all.length();
    for (int index = 0; index < count; ++index) {
        if (isPasswordInput(all.item(index)))
            return true;
    }
    return false;
}

}  // namespace

LoginRecovery::LoginRecovery(const SessionContext& context, Login& login)
    : m_context(context)
    , m_login(login)
{
}

void LoginRecovery::pageLoaded(const LoadedPage& page)
{
    // Empty text means a failed or unreadable load, which is treated as an outage rather than a
    // drop.
    if (page.text.isEmpty())
        return;

    if (m_awaitingLoginPage) {
        bool isLoginPage = false;
        platform::continueOnFailure([&] { isLoginPage = hasPasswordInput(*page.document); });
        // Pages that arrive before the login page, such as an intermediate page, leave the wait in
        // place.
        if (!isLoginPage)
            return;
        m_awaitingLoginPage = false;
        bool sent = false;
        platform::continueOnFailure([&] { sent = m_login.fillAndSubmit(texts::StatusReconnecting); });
        // A login that could not be sent, or whose sending failed, ends the recovery as a refusal.
        if (!sent)
            giveUp();
        return;
    }

    // Drops are looked for only while online, and a page showing the welcome-back phrase is never
    // one.
    if (!m_context.state.is(SessionState::Online) || browser::contains(page.text, forum_phrases::WelcomeBack))
        return;
    bool guest = false;
    platform::continueOnFailure([&] { guest = showsGuestView(*page.document); });
    // A check that fails leaves guest false, so an unreadable page is not taken for a drop.
    if (!guest)
        return;

    qCWarning(sessionLog) << "login dropped: the forum shows its pages to a guest again";
    m_inProgress = true;
    m_attempts = 0;
    m_context.view.showStatus(texts::StatusReconnecting);
    m_context.state.enter(SessionState::LoggingIn);
    // If an attempt already used this period, the next keepAliveTick sends the request instead.
    if (m_attemptedThisPeriod) {
        qCInfo(sessionLog) << "re-login: waiting for the next keep-alive period (one attempt per period)";
        return;
    }
    requestLoginPage();
}

bool LoginRecovery::keepAliveTick()
{
    // Cleared at every period, even with no recovery running, so a drop noticed later in the
    // period can try at once.
    m_attemptedThisPeriod = false;
    if (!m_inProgress)
        return false;
    if (m_attempts > 0)
        qCWarning(sessionLog) << "re-login: no answer to attempt" << m_attempts << "- trying again";
    requestLoginPage();
    // True tells the caller that this period's reload was replaced by the login page request.
    return true;
}

void LoginRecovery::succeeded()
{
    qCInfo(sessionLog) << "re-login: the forum greets the member again after" << m_attempts << "attempt(s)";
    m_inProgress = false;
    m_awaitingLoginPage = false;
}

void LoginRecovery::refused()
{
    qCWarning(sessionLog) << "re-login refused by the forum: giving up; the user must log in again";
    m_inProgress = false;
    m_awaitingLoginPage = false;
    // With the login gone for good there is nothing left to keep alive.
    m_context.timers.keepAlive.setEnabled(false);
    m_context.view.announceLoginLost(texts::LoginLostNotice);
}

// A link to the login page, or a password input, shows the forum to a guest.
bool LoginRecovery::showsGuestView(browser::Document& page) const
{
    browser::ElementCollection& links = page.links();
    const int count = links.length();
    for (int index = 0; index < count; ++index) {
        QString address;
        // A link whose address cannot be read stays empty and is not taken as a login link.
        platform::continueOnFailure([&] { address = links.item(index).href(); });
        if (address.startsWith(m_context.settings.ForumLoginUrl))
            return true;
    }
    return hasPasswordInput(page);
}

void LoginRecovery::requestLoginPage()
{
    ++m_attempts;
    m_attemptedThisPeriod = true;
    m_awaitingLoginPage = true;
    qCInfo(sessionLog) << "re-login: attempt" << m_attempts << "- loading the login page";
    m_context.forum.Navigate(m_context.settings.ForumLoginUrl);
}

// The engine would not send the login: ends like a refusal, with the login
// failed on the status line.
void LoginRecovery::giveUp()
{
    // The state is set here because refused() does not change it.
    m_context.state.enter(SessionState::LoggedOut);
    refused();
}

}  // namespace session
