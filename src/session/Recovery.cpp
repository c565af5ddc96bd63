/*
 * Keeps the session recovering by itself as one state machine, driven from outside by page loads
 * and by keep-alive, retry and outcome-poll ticks. pageLoaded dispatches on the session state.
 * m_step records which recovery is under way, and m_failures counts login-page loads that failed
 * in a row and sets the backoff. m_sentFrom and m_waitingSince track the login now awaiting its
 * answer, so loginSent must come before answersTheLogin and the poll. stop() clears the pending
 * work and stops the retry timer.
 */
#include "session/Recovery.h"

#include "platform/FailureStyles.h"
#include "session/ProfileMismatch.h"
#include "session/SessionLog.h"

#include <QUrl>

#include <algorithm>
#include <utility>

namespace session {

Recovery::Recovery(const SessionContext& context, Login& login)
    : m_context(context)
    , m_login(login)
{
}

void Recovery::loginSent()
{
    // Clearing m_loginEnded makes a later guest page count as a drop again. If reading the
    // document fails, m_sentFrom stays empty and no page answers the login. The wait is reset so
    // the poll starts a fresh minute.
    m_loginEnded = false;
    m_sentFrom.reset();
    platform::continueOnFailure([this] { m_sentFrom = m_context.forum.Document(); });
    m_waitingSince.reset();
}

bool Recovery::answersTheLogin(const PageVerdict& verdict) const
{
    // A page answers only if a login was sent and the page's document differs from the one it was
    // sent from.
    return m_sentFrom && verdict.document() && verdict.document() != m_sentFrom;
}

void Recovery::pageLoaded(const QString& url, const PageVerdict& verdict)
{
    // Only the first page load after a keep-alive Refresh is judged as its answer, and this
    // happens before the state dispatch.
    if (m_reloadPending) {
        m_reloadPending = false;
        judgeReload(verdict);
    }

    switch (m_context.state.get()) {
    case SessionState::LoggedOut:
        // Reaching the login page while logged out ends any run of retries.
        if (verdict.showsLoginPage()) {
            loginPageReached();
            return;
        }
        // Whatever came from the login page's address instead of the form
        // (nothing, an error page, a page of another kind) is loaded again;
        // a page greeting a member is the page-load handler's to log out.
        if (verdict.readable() && !verdict.welcomesMember() && QUrl(url) == QUrl(m_context.settings.ForumLoginUrl)) {
            // The address is compared as a whole QUrl. An unreadable page is passed over, and a
            // FailedLoad gets no mismatch report.
            reportLoginPageMismatch(verdict);
            // A failed load sets the standing to Unreachable; any other kind of page sets it to
            // Unrecognised, and the log line quotes its kind and an excerpt.
            if (verdict.kind() == PageVerdict::Kind::FailedLoad)
                scheduleRetry(QStringLiteral("the forum's login page did not load"), LoginPage::Unreachable);
            else
                scheduleRetry(QStringLiteral("the forum's login page address showed a %1, not the login page: \"%2\"")
                                  .arg(QString::fromLatin1(describe(verdict.kind())), verdict.excerpt()),
                              LoginPage::Unrecognised);
        }
        return;
    // A guest view without a welcome means the forum dropped the login, unless stop() marked this
    // logout as the session's own.
    case SessionState::Online:
        // A failed or unreadable load shows no guest view: only a page does.
        if (!m_loginEnded && !verdict.welcomesMember() && verdict.showsGuestView())
            noticeDrop();
        return;
    // A new login is sent only for the requested login page and only once its form is there.
    // Otherwise the next keep-alive period brings another attempt.
    case SessionState::Reconnecting:
        if (m_step == Step::AwaitingLoginPage && verdict.hasPasswordInput())
            sendNewLogin();
        return;
    // The answer to a login under way is left to the outcome poll.
    case SessionState::LoggingIn:
        return;
    }
}

void Recovery::keepAliveTick()
{
    // Each new period allows one more reconnect attempt.
    m_attemptedThisPeriod = false;
    // Outside Reconnecting, the tick reloads the page and flags it, so the next pageLoaded judges
    // that reload.
    if (!m_context.state.is(SessionState::Reconnecting)) {
        qCDebug(sessionLog) << "keep-alive: reloading the forum page";
        m_context.forum.Refresh();
        m_reloadPending = true;
        return;
    }
    // Any step other than WaitingForPeriod means the previous attempt got no answer within the
    // whole period.
    if (m_step != Step::WaitingForPeriod)
        qCWarning(sessionLog) << "re-login: no answer to attempt" << m_attempts << "- trying again";
    requestLoginPage();
}

// A retry that falls due while a login is under way (the user's, or the
// one sent once the page was there) leaves it alone.
void Recovery::retryTick()
{
    // The load happens on the tick that brings the count to zero, as set by scheduleRetry.
    if (--m_ticksLeft > 0)
        return;
    m_context.timers.loginPageRetry.setEnabled(false);
    // The timer is stopped before this check, so a dropped retry does not keep ticking.
    if (m_step != Step::RetryingLoginPage || !m_context.state.is(SessionState::LoggedOut)) {
        qCInfo(sessionLog) << "login page retry dropped: the session is" << describe(m_context.state.get());
        return;
    }
    qCInfo(sessionLog).nospace() << "loading the forum's login page again (retry " << m_failures << ")";
    m_context.forum.Navigate(m_context.settings.ForumLoginUrl);
}

void Recovery::outcomePollTick()
{
    if (!m_context.state.is(SessionState::LoggingIn)) {
        m_waitingSince.reset();
        return;
    }
    const double now = m_context.platform.nowSeconds();
    // The first poll only records the time, so the limit counts from the first poll in LoggingIn.
    // For example, a start recorded at 100 s is given up on at the poll reading 160 s or later.
    if (!m_waitingSince) {
        m_waitingSince = now;
        return;
    }
    if (now - *m_waitingSince < UnansweredLoginSeconds)
        return;
    // Both are cleared so a later page is not taken as this login's answer and the next login
    // waits afresh. scheduleRetry then counts this as a failure and raises the backoff.
    m_waitingSince.reset();
    m_sentFrom.reset();
    m_context.events.loginOutcome({LoginOutcome::Kind::Unanswered, {}});
    m_context.state.enter(SessionState::LoggedOut);
    scheduleRetry(QStringLiteral("the forum did not answer the login within %1 s; back to the login page")
                      .arg(UnansweredLoginSeconds),
                  LoginPage::Unreachable);
}

void Recovery::restored()
{
    qCInfo(sessionLog) << "re-login: the forum greets the member again after" << m_attempts << "attempt(s)";
    // Recovery returns to Idle, and the attempt count is kept only for this log line.
    m_step = Step::Idle;
    m_sentFrom.reset();
}

void Recovery::lostForGood()
{
    qCWarning(sessionLog) << "re-login refused by the forum: giving up; the user must log in again";
    m_step = Step::Idle;
    m_sentFrom.reset();
    // Stopping the keep-alive timer means no further periods bring attempts or reloads.
    m_context.timers.keepAlive.setEnabled(false);
}

void Recovery::stop()
{
    // m_loginEnded keeps the guest page that answers the logout from counting as a drop, until
    // loginSent. Zeroing m_failures restarts the backoff at the first delay, while the
    // mismatch-logged flags stay set.
    m_loginEnded = true;
    m_step = Step::Idle;
    m_sentFrom.reset();
    m_waitingSince.reset();
    m_reloadPending = false;
    m_failures = 0;
    m_context.timers.loginPageRetry.setEnabled(false);
}

void Recovery::noticeDrop()
{
    qCWarning(sessionLog) << "login dropped: the forum shows its pages to a guest again";
    // The attempt count restarts with each drop. If this period has already been used, the drop
    // waits for keepAliveTick.
    m_attempts = 0;
    m_step = Step::WaitingForPeriod;
    m_context.events.loginOutcome({LoginOutcome::Kind::Dropped, {}});
    m_context.state.enter(SessionState::Reconnecting);
    if (m_attemptedThisPeriod) {
        qCInfo(sessionLog) << "re-login: waiting for the next keep-alive period (one attempt per period)";
        return;
    }
    requestLoginPage();
}

void Recovery::requestLoginPage()
{
    // Marking the period makes a drop noticed later in the same period wait for the next one.
    ++m_attempts;
    m_attemptedThisPeriod = true;
    m_step = Step::AwaitingLoginPage;
    qCInfo(sessionLog) << "re-login: attempt" << m_attempts << "- loading the login page";
    m_context.forum.Navigate(m_context.settings.ForumLoginUrl);
}

// The engine would not send the login, or there is nothing to send: ends
// like a refusal.
void Recovery::sendNewLogin()
{
    // notSent starts with a reason, so a missing account, or a send that throws and is skipped,
    // ends as lost for good.
    std::optional<QString> notSent = QStringLiteral("no account is kept to log in with");
    if (const std::optional<Account>& account = m_context.account.get())
        platform::continueOnFailure([&] { notSent = m_login.send(*account, SessionState::Reconnecting); });
    if (!notSent) {
        m_step = Step::AwaitingNewAnswer;
        loginSent();
        return;
    }
    // The account is forgotten and the outcome reported before the state goes to LoggedOut.
    lostForGood();
    m_context.account.forget();
    m_context.events.loginOutcome({LoginOutcome::Kind::LostForGood, *notSent});
    m_context.state.enter(SessionState::LoggedOut);
}

void Recovery::scheduleRetry(const QString& why, LoginPage standing)
{
    // The count is raised before the delay is taken, so the first failure waits FirstDelaySeconds.
    ++m_failures;
    m_step = Step::RetryingLoginPage;
    const int delay = delaySeconds();
    // Turns the delay into ticks of the retry timer, whose period is counted in whole seconds.
    m_ticksLeft = delay / (SessionTimers::LoginPageRetryMilliseconds / 1000);
    qCWarning(sessionLog).noquote() << why + QStringLiteral("; trying again in") << delay << "s";
    m_context.state.setLoginPage(standing);
    m_context.timers.loginPageRetry.setEnabled(true);
}

void Recovery::loginPageReached()
{
    // Without earlier failures, the login page's standing is left as it is.
    if (m_failures == 0)
        return;
    qCInfo(sessionLog) << "the forum's login page loaded after" << m_failures << "failed load(s)";
    m_failures = 0;
    m_step = Step::Idle;
    m_context.timers.loginPageRetry.setEnabled(false);
    m_context.state.setLoginPage(LoginPage::ReachedAgain);
}

void Recovery::judgeReload(const PageVerdict& verdict)
{
    if (verdict.kind() == PageVerdict::Kind::FailedLoad) {
        qCWarning(sessionLog) << "keep-alive reload brought no page (the forum or the network is down); reloading again in a minute";
        m_context.events.keepAliveAnswered(KeepAliveResult::NoPage);
    } else if (verdict.welcomesMember()) {
        qCInfo(sessionLog) << "keep-alive reload: the forum still greets the member";
        m_context.events.keepAliveAnswered(KeepAliveResult::StillGreeted);
    } else {
        // Anything other than a failed load or a welcome counts as no longer greeted. A guest view
        // among these is noticed as a drop by pageLoaded.
        m_context.events.keepAliveAnswered(KeepAliveResult::NoLongerGreeted);
        qCWarning(sessionLog) << "keep-alive reload: the page no longer greets the member";
        // Neither a welcome nor a guest's view: a member page worded otherwise.
        if (!verdict.showsGuestView() && !std::exchange(m_memberPageMismatchLogged, true))
            qCWarning(sessionLog).noquote()
                << QStringLiteral("the member page shows none of the welcome phrases and no guest view either: \"%1\"; %2")
                       .arg(verdict.excerpt(),
                            profileKeyHint(platform::profile_keys::WelcomePhrases,
                                           m_context.settings.profile.welcomePhrases));
    }
}

// A login form without the phrase that marks the login page, or no login
// form at the login page's address: the profile's login-page-phrases or
// login-page does not fit the forum.
void Recovery::reportLoginPageMismatch(const PageVerdict& verdict)
{
    // std::exchange sets the flag on the first report, so each mismatch is reported once for the
    // life of this object.
    if (verdict.kind() == PageVerdict::Kind::FailedLoad || std::exchange(m_loginPageMismatchLogged, true))
        return;
    const platform::ForumProfile& profile = m_context.settings.profile;
    // A password form without a phrase points at the phrases; no form at all points at the
    // address.
    if (verdict.hasPasswordInput())
        qCWarning(sessionLog).noquote()
            << QStringLiteral("the login page shows none of the login page phrases: \"%1\"; %2")
                   .arg(verdict.excerpt(), profileKeyHint(platform::profile_keys::LoginPagePhrases, profile.loginPagePhrases));
    else
        qCWarning(sessionLog).noquote()
            << QStringLiteral("the login page's address %1 shows no login form: \"%2\"; %3")
                   .arg(m_context.settings.ForumLoginUrl, verdict.excerpt(),
                        profileKeyHint(platform::profile_keys::LoginPage));
}

int Recovery::delaySeconds() const
{
    // The shift is capped at 8. For example, with 1, 2, 3, 5 and 6 failures the delay is 10, 20,
    // 40, 160 and 300 seconds, since 320 is over the limit.
    const int doublings = std::min(m_failures - 1, 8);
    return std::min(FirstDelaySeconds << doublings, LongestDelaySeconds);
}

}  // namespace session
