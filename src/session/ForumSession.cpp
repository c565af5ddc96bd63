/*
 * Runs one forum account's login through the states logged out, logging in, online, reconnecting
 * and verifying. Each page load restarts the settle timer; when it fires, the newest page is
 * judged by the handler for the current state. A logout instead sets m_wait to LogoutAnswer and
 * judges the answer on settle ticks. The keep-alive timer reloads the page while online and allows
 * one recovery attempt per period, and the retry timer counts down growing delays after failed
 * loads. Results go out through SessionEvents, and every timer step except the run clock runs
 * through guarded().
 */
#include "session/ForumSession.h"

#include "credentials/SecretText.h"
#include "platform/FailureStyles.h"
#include "platform/LogOutput.h"
#include "platform/PrintableText.h"
#include "session/LoginButton.h"
#include "session/LoginFields.h"
#include "session/LogoutConfirmation.h"
#include "session/ProfileMismatch.h"
#include "session/SessionLog.h"

#include <QUrl>

#include <algorithm>
#include <limits>
#include <utility>

namespace session {

namespace {

// The login page's retries: 10 s, 20 s, 40 s … at most 5 minutes.
constexpr int LongestLoginPageDelaySeconds = 300;
// A keep-alive reload that brought no page is tried again sooner than the
// next period: 10 s, 20 s, 40 s, then once per period.
constexpr int LongestReloadDelaySeconds = SessionTimers::KeepAliveMilliseconds / 1000;
// A logout whose answer has not come after its first 3 s gets this many
// settle periods in all before it counts as unanswered.
constexpr int LogoutAnswerWaits = 4;

// Doubles from the first step with each further failure and caps at longest. With a first step of
// 10 s, failures 1, 2 and 3 give 10, 20 and 40 s; with longest 300, failure 6 gives 320, cut to
// 300.
int growingDelaySeconds(int failures, int longest)
{
    const int first = SessionTimers::RetryStepMilliseconds / 1000;
    // At most 8 doublings keeps the shift small however many failures pile up. Zero or fewer
    // failures mean no doubling.
    const int doublings = std::clamp(failures - 1, 0, 8);
    return std::min(first << doublings, longest);
}

}  // namespace

// A value outside the enumerators falls through to "unknown".
const char* describe(SessionState state)
{
    switch (state) {
    case SessionState::LoggedOut:
        return "logged out";
    case SessionState::LoggingIn:
        return "logging in";
    case SessionState::Online:
        return "online";
    case SessionState::Reconnecting:
        return "reconnecting";
    case SessionState::Verifying:
        return "verifying";
    }
    return "unknown";
}

ForumSession::ForumSession(SessionEvents& events, browser::WebBrowser& forum, const SessionTimers& timers,
                           platform::Platform& platform, const config::Settings& settings, SessionStart start)
    : m_events(events)
    , m_forum(forum)
    , m_timers(timers)
    , m_platform(platform)
    , m_settings(settings)
    , m_logoutLinkScan(events, forum, settings.forumLogoutUrl)
    , m_state(start.state)
    , m_loginPage(start.loginPage)
    , m_account(std::move(start.login))
{
    // The run clock only counts and reports, so it is the one tick not wrapped in guarded().
    m_timers.runClock.onTick([this] { onRunClockTick(); });
    m_timers.keepAlive.onTick([this] { guarded([this] { onKeepAliveTick(); }); });
    m_timers.settle.onTick([this] { guarded([this] { onSettled(); }); });
    m_timers.loginAnswer.onTick([this] { guarded([this] { onLoginAnswerTick(); }); });
    m_timers.retry.onTick([this] { guarded([this] { onRetryTick(); }); });
    // The connection is kept so the destructor can cut it, after which page loads no longer reach
    // this object.
    m_pageLoads = QObject::connect(&forum, &browser::WebBrowser::documentComplete, &forum,
                                   [this](const QString& url) { onPageLoaded(url); });
}

ForumSession::~ForumSession()
{
    // Load signals and timer handlers are cleared first, so no callback reaches the session during
    // or after teardown. The kept password is then wiped.
    QObject::disconnect(m_pageLoads);
    for (platform::Timer* timer : {&m_timers.runClock, &m_timers.keepAlive, &m_timers.settle,
                                   &m_timers.loginAnswer, &m_timers.retry})
        timer->onTick({});
    forgetAccount();
}

// ---------------------------------------------------------------------------
// What the front ends ask

void ForumSession::logIn(Account account)
{
    const platform::ScopedLogTag tag(m_logTag);
    // In any state but logged out the current login is kept. The new account's password is wiped
    // at once, since nothing takes it.
    if (m_state != SessionState::LoggedOut) {
        qCInfo(sessionLog) << "a login is already" << describe(m_state) << "- this one is dropped";
        credentials::wipe(account.password);
        return;
    }
    // An earlier kept account has its password wiped before the new one replaces it.
    forgetAccount();
    m_account = std::move(account);
    // Until the login page is shown the account is only kept. judgeWhileLoggedOut sends it when a
    // settled page shows the login form.
    if (m_loginPage != LoginPage::Shown) {
        qCInfo(sessionLog) << "the login is sent once the forum's login page is shown";
        return;
    }
    guarded([this] { sendKeptLogin(SessionState::LoggingIn); });
}

void ForumSession::logOut()
{
    const platform::ScopedLogTag tag(m_logTag);
    if (m_state == SessionState::LoggedOut)
        return;
    qCInfo(sessionLog) << "logging out at the user's request while" << describe(m_state);
    // Timers and pending waits stop first, so no answer or keep-alive reload is judged after this.
    stopEverything();
    forgetAccount();
    enter(SessionState::LoggedOut);
    // Usable again once the login page is back.
    setLoginPage(LoginPage::Awaited);
    // With reason User, finishLogout reports loggedOut and loads the login page.
    startLogout(LogoutFor::User);
}

void ForumSession::logOutNow(ExitLogoutDone done)
{
    const platform::ScopedLogTag tag(m_logTag);
    // Only the first done callback is kept; finishLogout is where it is called.
    if (m_exitDone) {
        qCInfo(sessionLog) << "already logging out before the end";
        return;
    }
    m_exitDone = std::move(done);
    // The user's logout under way ends the login; its answer ends the run.
    if (m_wait == Wait::LogoutAnswer && m_logoutFor != LogoutFor::UntrackedLogin) {
        m_logoutFor = LogoutFor::Exit;
        return;
    }
    if (m_state == SessionState::LoggedOut) {
        // Nothing is logged in, so done is called at once with NothingToEnd.
        finishLogout(LogoutResult::NothingToEnd);
        return;
    }
    qCInfo(sessionLog) << "logging out before the end while" << describe(m_state);
    stopEverything();
    startLogout(LogoutFor::Exit);
}

// ---------------------------------------------------------------------------
// Ticks and loads

void ForumSession::onPageLoaded(const QString& url)
{
    const platform::ScopedLogTag tag(m_logTag);
    // Kept for judgeWhileLoggedOut, which compares it with the login address, and for finding a
    // logout confirmation.
    m_loadedUrl = url;
    // While a logout answer is awaited, a load only marks it arrived. The settle timer keeps its
    // running period instead of restarting.
    if (m_wait == Wait::LogoutAnswer) {
        m_answerArrived = true;
        return;
    }
    // The newest page is the one judged, once it has settled.
    m_wait = Wait::PageToSettle;
    // Every load restarts the settle period, so of several quick loads only the last is judged.
    restart(m_timers.settle);
}

void ForumSession::onSettled()
{
    // The settle timer acts as a one-shot: it is turned off on each tick and restarted when more
    // waiting is wanted.
    m_timers.settle.setEnabled(false);
    switch (std::exchange(m_wait, Wait::None)) {
    case Wait::None:
        return;
    case Wait::PageToSettle:
        judgeSettledPage();
        return;
    case Wait::LogoutAnswer:
        // The wait is put back before judging. judgeLogoutAnswer may restart the timer to wait
        // again, and the next tick must still see LogoutAnswer.
        m_wait = Wait::LogoutAnswer;
        judgeLogoutAnswer();
        return;
    }
}

void ForumSession::onKeepAliveTick()
{
    // A new keep-alive period opens, so one recovery attempt is allowed again.
    m_attemptedThisPeriod = false;
    switch (m_state) {
    case SessionState::Online:
        // A reload now supersedes a pending reload retry.
        if (m_recovery == Recovery::RetryingReload) {
            m_recovery = Recovery::None;
            m_timers.retry.setEnabled(false);
        }
        qCDebug(sessionLog) << "keep-alive: reloading the forum page";
        m_reloadPending = true;
        m_forum.reloadToJudge();
        return;
    case SessionState::Reconnecting:
    case SessionState::Verifying:
        // WaitingForPeriod was a planned wait, so only the other cases are warned about as an
        // unanswered attempt.
        if (m_recovery != Recovery::WaitingForPeriod)
            qCWarning(sessionLog) << "no answer to attempt" << m_attempts << "- trying again";
        requestLoginPageForAttempt();
        return;
    case SessionState::LoggedOut:
    case SessionState::LoggingIn:
        // The keep-alive turns itself off outside the states that use it; goOnline turns it on
        // again.
        m_timers.keepAlive.setEnabled(false);
        return;
    }
}

void ForumSession::onLoginAnswerTick()
{
    m_timers.loginAnswer.setEnabled(false);
    // A login answered before the timer fired has already left LoggingIn, so a late tick does
    // nothing.
    if (m_state != SessionState::LoggingIn)
        return;
    m_sentFrom.reset();
    m_events.loginOutcome({LoginOutcome::Kind::Unanswered, {}});
    enter(SessionState::LoggedOut);
    // The kept account goes out again once the login page is back.
    scheduleLoginPageRetry(QStringLiteral("the forum did not answer the login within %1 s; back to the login page")
                               .arg(SessionTimers::LoginAnswerMilliseconds / 1000),
                           LoginPage::Unreachable);
}

void ForumSession::onRetryTick()
{
    // The retry timer counts steps. With m_retryStepsLeft at 4, the first three ticks only count
    // down and the fourth acts.
    if (--m_retryStepsLeft > 0)
        return;
    m_timers.retry.setEnabled(false);
    const Recovery step = std::exchange(m_recovery, Recovery::None);
    // A retry acts only if the session is still in the state it was planned for; otherwise it is
    // dropped with a log line.
    if (step == Recovery::RetryingLoginPage && m_state == SessionState::LoggedOut) {
        qCInfo(sessionLog).nospace() << "loading the forum's login page again (retry " << m_failures << ")";
        m_forum.navigate(m_settings.forumLoginUrl);
        return;
    }
    if (step == Recovery::RetryingReload && m_state == SessionState::Online) {
        qCInfo(sessionLog).nospace() << "reloading the forum page again (retry " << m_failures << ")";
        m_reloadPending = true;
        m_forum.reloadToJudge();
        return;
    }
    qCInfo(sessionLog) << "retry dropped: the session is" << describe(m_state);
}

void ForumSession::onRunClockTick()
{
    // The count stops at its largest value instead of overflowing.
    if (m_runSeconds < std::numeric_limits<int>::max())
        ++m_runSeconds;
    // The tick is reported even once the count has stopped growing.
    m_events.runClockTicked(m_runSeconds);
}

// ---------------------------------------------------------------------------
// Judging a settled page

void ForumSession::judgeSettledPage()
{
    // The page is judged from the browser's current signs each time, not from a cached verdict.
    const PageVerdict page = judgeCurrentPage();
    qCDebug(sessionLog) << "page judged:" << describe(page.kind());
    switch (m_state) {
    case SessionState::LoggedOut:
        judgeWhileLoggedOut(page);
        return;
    case SessionState::LoggingIn:
        judgeLoginAnswer(page);
        return;
    case SessionState::Online:
        judgeWhileOnline(page);
        return;
    case SessionState::Reconnecting:
    case SessionState::Verifying:
        judgeWhileRecovering(page);
        return;
    }
}

void ForumSession::judgeWhileLoggedOut(const PageVerdict& page)
{
    // The standing is updated before anything else, so even a page that also greets a member
    // records the login page as shown.
    if (page.showsLoginPage())
        loginPageReached();
    if (page.kind() == PageVerdict::Kind::Unreadable)
        return;
    // A login this program did not make (left from an earlier run, or a
    // logout that did not take) is logged out once; a second one is
    // reported. A member's signs outrank the login form beside them.
    if (page.showsMemberSigns(QString())) {
        // m_untrackedLogoutTried allows one logout for an unexpected member page. It is cleared
        // only when a plain login page is seen. A member page seen before that schedules a
        // login-page retry instead.
        if (!std::exchange(m_untrackedLogoutTried, true)) {
            qCInfo(sessionLog) << "the page greets a member this program has not logged in: logging that login out";
            startLogout(LogoutFor::UntrackedLogin);
            return;
        }
        qCWarning(sessionLog).noquote()
            << QStringLiteral("the forum still greets a member after the logout: \"%1\"; %2")
                   .arg(page.excerpt(), profileKeyHint(config::profile_keys::LogoutLink));
        scheduleLoginPageRetry(QStringLiteral("the forum's login page shows a member's page"), LoginPage::Unrecognised);
        return;
    }
    if (page.showsLoginPage()) {
        m_untrackedLogoutTried = false;
        // A kept account, such as one whose login answer timed out, is sent as soon as the form is
        // shown.
        if (m_account)
            sendKeptLogin(SessionState::LoggingIn);
        return;
    }
    // Whatever came from the login page's address instead of the form
    // (nothing, an error page, a page of another kind) is loaded again.
    if (QUrl(m_loadedUrl) != QUrl(m_settings.forumLoginUrl))
        return;
    reportLoginPageMismatch(page);
    // A failed load marks the login page unreachable and any other page unrecognised. Both retry
    // with a growing delay.
    if (page.kind() == PageVerdict::Kind::FailedLoad)
        scheduleLoginPageRetry(QStringLiteral("the forum's login page did not load"), LoginPage::Unreachable);
    else
        scheduleLoginPageRetry(QStringLiteral("the forum's login page address showed no login page (%1): \"%2\"")
                                   .arg(QString::fromLatin1(describe(page.kind())), page.excerpt()),
                               LoginPage::Unrecognised);
}

// The forum answered the login with the page now shown, unless it is still
// the page the login was sent from or a load that failed (the answer
// timer then decides).
void ForumSession::judgeLoginAnswer(const PageVerdict& page)
{
    // Signs equal to m_sentFrom mean the page has not changed since the click. In these cases the
    // decision is left to the login answer timer.
    if (!page.signs() || page.signs() == m_sentFrom || page.kind() == PageVerdict::Kind::FailedLoad
        || page.kind() == PageVerdict::Kind::Unreadable)
        return;
    // Member signs are checked before refusal phrases, so a page with both counts as accepted.
    if (showsMemberSigns(page)) {
        goOnline(page, LoginOutcome::Kind::Accepted);
        return;
    }
    if (page.refusalPhrase()) {
        refuse(*page.refusalPhrase());
        return;
    }
    giveUpUnrecognisedAnswer(page);
}

void ForumSession::judgeWhileOnline(const PageVerdict& page)
{
    // Read and cleared at once, so only the page answering a keep-alive reload reports
    // keepAliveAnswered and a later page does not inherit the flag.
    const bool reload = std::exchange(m_reloadPending, false);
    if (page.kind() == PageVerdict::Kind::Unreadable)
        return;
    if (page.kind() == PageVerdict::Kind::FailedLoad) {
        // A failed load that no reload asked for is ignored. A failed reload schedules another
        // reload with a growing delay.
        if (!reload)
            return;
        m_events.keepAliveAnswered(KeepAliveResult::NoPage);
        scheduleReloadRetry();
        return;
    }
    if (m_recovery == Recovery::RetryingReload) {
        m_recovery = Recovery::None;
        m_timers.retry.setEnabled(false);
    }
    // Any readable page ends the run of failures, so the next failed reload starts again at the
    // first delay.
    m_failures = 0;
    if (showsMemberSigns(page)) {
        if (reload) {
            qCInfo(sessionLog) << "keep-alive reload: the page shows the member's signs";
            m_events.keepAliveAnswered(KeepAliveResult::StillGreeted);
        }
        return;
    }
    if (reload)
        m_events.keepAliveAnswered(KeepAliveResult::NoLongerGreeted);
    // Guest signs mean the login dropped. A page with neither sign sends the session to verify
    // through the login page.
    if (showsGuestSigns(page))
        noticeDrop();
    else
        startVerifying(page);
}

// Reconnecting after a drop, or verifying a page that showed neither the
// member's nor a guest's signs: one attempt per keep-alive period.
void ForumSession::judgeWhileRecovering(const PageVerdict& page)
{
    if (page.kind() == PageVerdict::Kind::Unreadable)
        return;
    // AwaitingNewAnswer follows a login resent while reconnecting. The page it was sent from and
    // failed loads are waited past.
    if (m_recovery == Recovery::AwaitingNewAnswer) {
        if (page.signs() == m_sentFrom || page.kind() == PageVerdict::Kind::FailedLoad)
            return;
        if (showsMemberSigns(page)) {
            qCInfo(sessionLog) << "re-login: the forum greets the member again after" << m_attempts << "attempt(s)";
            goOnline(page, LoginOutcome::Kind::Restored);
        } else if (page.refusalPhrase()) {
            qCWarning(sessionLog) << "re-login refused by the forum: giving up; the user must log in again";
            loseForGood(LoginOutcome::Kind::LostForGood, *page.refusalPhrase());
            m_forum.navigate(m_settings.forumLoginUrl);
            m_events.accountNameWanted();
        } else {
            qCWarning(sessionLog).noquote() << QStringLiteral("re-login: the forum answered attempt %1 with a page it does not understand (%2): \"%3\"; "
                                                              "trying again at the next keep-alive period")
                                                   .arg(m_attempts)
                                                   .arg(QString::fromLatin1(describe(page.kind())), page.excerpt());
            // Tried again on the next keep-alive tick through requestLoginPageForAttempt.
            m_recovery = Recovery::WaitingForPeriod;
        }
        return;
    }
    // Only the answer to a requested login page is judged; while waiting for the period, pages are
    // ignored.
    if (m_recovery != Recovery::AwaitingLoginPage)
        return;
    if (page.kind() == PageVerdict::Kind::FailedLoad) {
        qCWarning(sessionLog) << "the login page did not load for attempt" << m_attempts
                              << "(the forum or the network is down); trying again at the next keep-alive period";
        m_recovery = Recovery::WaitingForPeriod;
        return;
    }
    if (showsMemberSigns(page)) {
        // Logged once per session, and only when verifying, since then the page that started it
        // was a member's page the profile missed.
        if (m_state == SessionState::Verifying && !std::exchange(m_memberPageMismatchLogged, true))
            qCWarning(sessionLog).noquote()
                << QStringLiteral("the login page shows the member, so the page before was a member's page the "
                                  "profile does not recognise; %1")
                       .arg(profileKeyHint(config::profile_keys::WelcomePhrases,
                                           m_settings.profile.welcomePhrases));
        goOnline(page, LoginOutcome::Kind::Restored);
        return;
    }
    if (page.hasPasswordInput()) {
        // Verifying turns into a real drop here: the outcome and the state change come before the
        // login is resent.
        if (m_state == SessionState::Verifying) {
            qCWarning(sessionLog) << "login dropped: the forum's login page asks for the login again";
            m_events.loginOutcome({LoginOutcome::Kind::Dropped, {}});
            enter(SessionState::Reconnecting);
        }
        sendKeptLogin(SessionState::Reconnecting);
        return;
    }
    qCWarning(sessionLog).noquote() << QStringLiteral("the login page shows no login form for attempt %1: \"%2\"; "
                                                      "trying again at the next keep-alive period; %3")
                                           .arg(m_attempts)
                                           .arg(page.excerpt(), profileKeyHint(config::profile_keys::LoginPage));
    m_recovery = Recovery::WaitingForPeriod;
}

// The answer to a logout link: a page with a guest's signs confirms it.
// An answer that has not come yet is waited for a little longer.
void ForumSession::judgeLogoutAnswer()
{
    // The answer gets LogoutAnswerWaits settle periods in all. With 4, the first three ticks
    // without an answer restart the timer and the fourth gives Unanswered.
    if (!m_answerArrived && ++m_logoutWaits < LogoutAnswerWaits) {
        restart(m_timers.settle);
        return;
    }
    if (!m_answerArrived) {
        finishLogout(LogoutResult::Unanswered);
        return;
    }
    const PageVerdict page = judgeCurrentPage();
    if (page.kind() == PageVerdict::Kind::FailedLoad) {
        finishLogout(LogoutResult::Unanswered);
        return;
    }
    if (page.showsLoginPage())
        loginPageReached();
    // A logout counts as confirmed only with a guest's signs and no member's signs.
    const bool confirmed = showsGuestSigns(page) && !showsMemberSigns(page);
    // A forum that asks "do you want to log out?" gets its form submitted,
    // once, as a person would press its button; its answer is judged again.
    if (!confirmed && !std::exchange(m_confirmationSent, true)) {
        // Held while its button is pressed; its answer is only judged.
        const std::shared_ptr<browser::Document> answer = m_forum.document();
        browser::Element* confirm =
            answer ? findLogoutConfirmation(*answer, QUrl(m_loadedUrl), QUrl(m_settings.forumLogoutUrl)) : nullptr;
        if (confirm) {
            const platform::Expected<void, QString> sent = m_forum.clickToJudge(*confirm);
            if (sent) {
                qCInfo(sessionLog) << "the forum asks to confirm the logout: confirming it";
                // The confirmation's answer gets a fresh set of waits, as the first answer had.
                m_answerArrived = false;
                m_logoutWaits = 0;
                restart(m_timers.settle);
                return;
            }
            qCWarning(sessionLog).noquote() << "the forum asks to confirm the logout, but the confirmation was not sent:"
                                            << sent.error();
        }
    }
    if (!confirmed) {
        // Still the member: the link was not the logout. Neither sign: the
        // profile does not know this site's guest pages.
        const bool member = showsMemberSigns(page);
        qCWarning(sessionLog).noquote()
            << QStringLiteral("logout not confirmed: the page after it shows %1: \"%2\"; the forum may keep the login "
                              "until it expires; %3")
                   .arg(member ? QStringLiteral("the member's signs still")
                               : QStringLiteral("neither the member's nor a guest's signs"),
                        page.excerpt(),
                        member ? profileKeyHint(config::profile_keys::LogoutLink)
                               : profileKeyHint(config::profile_keys::GuestPhrases,
                                                m_settings.profile.guestPhrases));
    }
    finishLogout(confirmed ? LogoutResult::Confirmed : LogoutResult::NotConfirmed);
}

// ---------------------------------------------------------------------------
// Transitions

void ForumSession::enter(SessionState next)
{
    // Unlike CurrentState::enter, an unchanged state sends no event.
    if (next == m_state)
        return;
    qCDebug(sessionLog) << "state:" << describe(m_state) << "->" << describe(next);
    m_state = next;
    m_events.stateEntered(next);
}

void ForumSession::setLoginPage(LoginPage standing)
{
    // ReachedAgain is stored as Shown but always reported, even when the page was already shown.
    // Any other repeat is not reported.
    const LoginPage kept = standing == LoginPage::ReachedAgain ? LoginPage::Shown : standing;
    if (kept == m_loginPage && standing != LoginPage::ReachedAgain)
        return;
    m_loginPage = kept;
    m_events.loginPageChanged(standing);
}

void ForumSession::loginPageReached()
{
    setLoginPage(LoginPage::Shown);
    if (m_recovery == Recovery::RetryingLoginPage) {
        m_recovery = Recovery::None;
        m_timers.retry.setEnabled(false);
    }
    // Only a login page reached after failed loads while logged out counts as reached again. After
    // three failed loads the events are Shown then ReachedAgain, and the failure count goes back
    // to zero.
    if (m_failures == 0 || m_state != SessionState::LoggedOut)
        return;
    qCInfo(sessionLog) << "the forum's login page loaded after" << m_failures << "failed load(s)";
    m_failures = 0;
    setLoginPage(LoginPage::ReachedAgain);
}

// A login the engine will not send ends here, reported, with nothing kept.
void ForumSession::sendKeptLogin(SessionState whileWaiting)
{
    // Starts as the reason for having no account. It is replaced by sendLogin's own reason, or by
    // nothing when the login went out.
    std::optional<QString> notSent = QStringLiteral("no account is kept to log in with");
    if (m_account)
        notSent = sendLogin(*m_account);
    if (notSent) {
        // A resend while reconnecting that cannot go out ends the login for good. A first login
        // stays in its state, reported as NotSent, with the account wiped.
        if (whileWaiting == SessionState::Reconnecting) {
            loseForGood(LoginOutcome::Kind::LostForGood, *notSent);
            return;
        }
        forgetAccount();
        m_events.loginOutcome({LoginOutcome::Kind::NotSent, *notSent});
        return;
    }
    qCInfo(sessionLog).noquote() << "login submitted for account" << platform::printable(m_account->name);
    // A resend is paced by the keep-alive period through m_recovery; a first login is timed by the
    // login answer timer.
    if (whileWaiting == SessionState::Reconnecting) {
        m_recovery = Recovery::AwaitingNewAnswer;
    } else {
        restart(m_timers.loginAnswer);
    }
    enter(whileWaiting);
}

// Fills the login form of the page now shown and presses its button.
// Returns why the login was not sent.
std::optional<QString> ForumSession::sendLogin(const Account& account)
{
    const std::shared_ptr<browser::Document> document = m_forum.document();
    if (!document) {
        qCWarning(sessionLog) << "login not sent: no login page is loaded to fill in";
        return QStringLiteral("no login page is loaded to fill in");
    }
    fillLoginFields(*document, m_settings.profile, account);
    browser::Element* button = findLoginButton(*document);
    if (!button) {
        qCWarning(sessionLog).noquote() << "login not sent: the login form has no button to press;"
                                        << profileKeyHint(config::profile_keys::LoginPage);
        return QStringLiteral("the login form has no button to press");
    }
    // Recorded before the click, so judgeLoginAnswer and judgeWhileRecovering can tell the
    // unchanged page from the forum's answer.
    m_sentFrom = m_forum.signs();
    // The answer is only judged: it greets the member, or the login page is
    // loaded again.
    if (const platform::Expected<void, QString> sent = m_forum.clickToJudge(*button); !sent) {
        qCWarning(sessionLog).noquote() << "login not sent:" << sent.error();
        return sent.error();
    }
    return std::nullopt;
}

void ForumSession::goOnline(const PageVerdict& page, LoginOutcome::Kind how)
{
    if (how == LoginOutcome::Kind::Accepted)
        qCInfo(sessionLog).noquote() << "login accepted: the page greets the member with" << page.welcomePhrase();
    // Recovery, the sent-from signs and the answer timer are all cleared, so no later page is
    // taken for a login answer.
    m_recovery = Recovery::None;
    m_sentFrom.reset();
    m_timers.loginAnswer.setEnabled(false);
    m_events.loginOutcome({how, {}});
    // The keep-alive may already be on: switching it on again keeps its period.
    m_timers.keepAlive.setEnabled(true);
    enter(SessionState::Online);
}

void ForumSession::refuse(const QString& phrase)
{
    qCInfo(sessionLog).noquote() << "login refused: the page says" << phrase;
    m_sentFrom.reset();
    m_timers.loginAnswer.setEnabled(false);
    // The refused password is wiped so it is never resent, and the user is asked for the account
    // name again.
    forgetAccount();
    m_events.loginOutcome({LoginOutcome::Kind::Refused, phrase});
    enter(SessionState::LoggedOut);
    m_forum.navigate(m_settings.forumLoginUrl);
    m_events.accountNameWanted();
}

// The forum answered, but with a page that neither greets the account nor
// refuses it (an expired form, an error page): waiting longer would not
// change it.
void ForumSession::giveUpUnrecognisedAnswer(const PageVerdict& page)
{
    const config::ForumProfile& profile = m_settings.profile;
    const QString hint = page.welcomesMember()
                             ? QStringLiteral("it shows %1 but not the account name; %2")
                                   .arg(page.welcomePhrase(), profileKeyHint(config::profile_keys::WelcomeNamesAccount))
                             : QStringLiteral("it shows none of the welcome or failure phrases; %1")
                                   .arg(profileKeyHint(config::profile_keys::WelcomePhrases, profile.welcomePhrases));
    qCWarning(sessionLog).noquote() << "login answered with a page that is not understood (" +
                                           QString::fromLatin1(describe(page.kind())) + QStringLiteral("):")
                                    << QLatin1Char('"') + page.excerpt() + QLatin1Char('"')
                                    << QStringLiteral("- %1; or check the forum address (--forum, forum=) and log in again").arg(hint);
    m_sentFrom.reset();
    m_timers.loginAnswer.setEnabled(false);
    // The account is dropped here too, so an unrecognised answer is never retried with the same
    // password.
    forgetAccount();
    m_events.loginOutcome({LoginOutcome::Kind::Unrecognised, page.excerpt()});
    enter(SessionState::LoggedOut);
    m_forum.navigate(m_settings.forumLoginUrl);
}

void ForumSession::noticeDrop()
{
    qCWarning(sessionLog) << "login dropped: the forum shows its pages to a guest again";
    // Attempt numbering starts afresh for each drop or verification.
    m_attempts = 0;
    m_events.loginOutcome({LoginOutcome::Kind::Dropped, {}});
    enter(SessionState::Reconnecting);
    requestLoginPageForAttempt();
}

// Neither the member's nor a guest's signs: the session is not online, and
// the login page tells whether the forum still knows the member.
void ForumSession::startVerifying(const PageVerdict& page)
{
    qCWarning(sessionLog).noquote()
        << QStringLiteral("the page shows neither the member's signs nor a guest's: \"%1\"; loading the login page "
                          "to find out; if the member is still logged in, %2")
               .arg(page.excerpt(),
                    profileKeyHint(config::profile_keys::WelcomePhrases, m_settings.profile.welcomePhrases));
    m_attempts = 0;
    enter(SessionState::Verifying);
    requestLoginPageForAttempt();
}

// At most one attempt per keep-alive period.
void ForumSession::requestLoginPageForAttempt()
{
    // m_attemptedThisPeriod is cleared only by the keep-alive tick, so a second request in the
    // same period waits. Repeated failures therefore cause at most one login-page load per period.
    if (m_attemptedThisPeriod) {
        qCInfo(sessionLog) << "waiting for the next keep-alive period (one attempt per period)";
        m_recovery = Recovery::WaitingForPeriod;
        return;
    }
    ++m_attempts;
    m_attemptedThisPeriod = true;
    m_recovery = Recovery::AwaitingLoginPage;
    qCInfo(sessionLog) << describe(m_state) << "- attempt" << m_attempts << "- loading the login page";
    m_forum.navigate(m_settings.forumLoginUrl);
}

void ForumSession::loseForGood(LoginOutcome::Kind kind, const QString& detail)
{
    // Timers and waits stop before the account is forgotten and the outcome reported, so nothing
    // resends it.
    stopEverything();
    forgetAccount();
    m_events.loginOutcome({kind, detail});
    enter(SessionState::LoggedOut);
}

void ForumSession::scheduleLoginPageRetry(const QString& why, LoginPage standing)
{
    // The delay grows with failures in a row, capped at 300 s for the login page.
    const int delay = startRetry(Recovery::RetryingLoginPage, LongestLoginPageDelaySeconds);
    qCWarning(sessionLog).noquote() << why + QStringLiteral("; trying again in") << delay << "s";
    setLoginPage(standing);
}

void ForumSession::scheduleReloadRetry()
{
    // Capped at one keep-alive period, as the constant's comment gives it.
    const int delay = startRetry(Recovery::RetryingReload, LongestReloadDelaySeconds);
    qCWarning(sessionLog) << "keep-alive reload brought no page (the forum or the network is down); reloading again in"
                          << delay << "s";
}

// One more failure in a row: the retry timer counts down a growing delay,
// from now. Returns the delay in seconds.
int ForumSession::startRetry(Recovery step, int longestSeconds)
{
    ++m_failures;
    m_recovery = step;
    const int delay = growingDelaySeconds(m_failures, longestSeconds);
    // The delay in retry steps: with a first step of 10 s, a third failure gives 40 s, which is 4
    // steps.
    m_retryStepsLeft = delay / (SessionTimers::RetryStepMilliseconds / 1000);
    restart(m_timers.retry);
    return delay;
}

// A login form without the phrase that marks the login page, or no login
// form at the login page's address: the profile's login-page-phrases or
// login-page does not fit the forum.
void ForumSession::reportLoginPageMismatch(const PageVerdict& page)
{
    // Reported once per session; failed loads are not a mismatch.
    if (page.kind() == PageVerdict::Kind::FailedLoad || std::exchange(m_loginPageMismatchLogged, true))
        return;
    const config::ForumProfile& profile = m_settings.profile;
    if (page.hasPasswordInput())
        qCWarning(sessionLog).noquote()
            << QStringLiteral("the login page shows none of the login page phrases: \"%1\"; %2")
                   .arg(page.excerpt(), profileKeyHint(config::profile_keys::LoginPagePhrases, profile.loginPagePhrases));
    else
        qCWarning(sessionLog).noquote()
            << QStringLiteral("the login page's address %1 shows no login form: \"%2\"; %3")
                   .arg(m_settings.forumLoginUrl, page.excerpt(), profileKeyHint(config::profile_keys::LoginPage));
}

// Clicks the page's logout links and waits for the forum's answer.
void ForumSession::startLogout(LogoutFor reason)
{
    m_logoutFor = reason;
    // When no link is clicked, the logout finishes at once as NoLogoutLink.
    if (m_logoutLinkScan.clickLogoutLinks() == 0) {
        finishLogout(LogoutResult::NoLogoutLink);
        return;
    }
    // The answer is then judged on settle ticks by judgeLogoutAnswer, with every counter and flag
    // cleared first.
    m_wait = Wait::LogoutAnswer;
    m_answerArrived = false;
    m_confirmationSent = false;
    m_logoutWaits = 0;
    restart(m_timers.settle);
}

void ForumSession::finishLogout(LogoutResult result)
{
    m_wait = Wait::None;
    m_timers.settle.setEnabled(false);
    switch (result) {
    case LogoutResult::Confirmed:
        qCInfo(sessionLog) << "logout confirmed: the forum shows a guest's page";
        break;
    case LogoutResult::NothingToEnd:
        break;
    case LogoutResult::NotConfirmed:
        break;  // said where the page was judged
    case LogoutResult::NoLogoutLink:
        qCWarning(sessionLog).noquote() << QStringLiteral("logout not sent: the page has no link matching logout-link; "
                                                          "the forum may keep the login until it expires; %1")
                                               .arg(profileKeyHint(config::profile_keys::LogoutLink));
        break;
    case LogoutResult::Unanswered:
        qCWarning(sessionLog) << "logout not confirmed: the forum did not answer the logout (the forum or the network "
                                 "is down); it may keep the login until it expires";
        break;
    }
    // The reason is read and reset to User, so the next logout starts from the default.
    const LogoutFor reason = m_logoutFor;
    m_logoutFor = LogoutFor::User;
    // Before the end, the session is logged out locally. done is taken out of m_exitDone before it
    // is called, so it runs once and no login page is loaded.
    if (m_exitDone) {
        forgetAccount();
        enter(SessionState::LoggedOut);
        std::exchange(m_exitDone, {})(result);
        return;
    }
    // Only a user's logout reports loggedOut. Every path but the exit one loads the login page
    // again.
    if (reason == LogoutFor::User)
        m_events.loggedOut(result);
    m_forum.navigate(m_settings.forumLoginUrl);
    if (reason == LogoutFor::UntrackedLogin)
        m_events.accountNameWanted();
}

// The login is being ended: no drop is recovered from, and no answer
// judged or kept alive, from now on.
void ForumSession::stopEverything()
{
    // The run clock is not stopped. Failures go back to zero so the next retry starts at the first
    // delay.
    m_wait = Wait::None;
    m_recovery = Recovery::None;
    m_sentFrom.reset();
    m_reloadPending = false;
    m_failures = 0;
    for (platform::Timer* timer : {&m_timers.keepAlive, &m_timers.settle, &m_timers.loginAnswer, &m_timers.retry})
        timer->setEnabled(false);
}

void ForumSession::forgetAccount()
{
    // The password is wiped in place before the account is dropped.
    if (m_account)
        credentials::wipe(m_account->password);
    m_account.reset();
}

// Off, then on: a new period from now.
void ForumSession::restart(platform::Timer& timer)
{
    // Turning the timer off and on starts a full period from now rather than continuing the
    // current one.
    timer.setEnabled(false);
    timer.setEnabled(true);
}

// ---------------------------------------------------------------------------
// Signs

bool ForumSession::showsMemberSigns(const PageVerdict& page) const
{
    // Without a kept account the name passed is empty.
    return page.showsMemberSigns(m_account ? m_account->name : QString());
}

bool ForumSession::showsGuestSigns(const PageVerdict& page) const
{
    return page.showsGuestView();
}

PageVerdict ForumSession::judgeCurrentPage() const
{
    return PageVerdict::judge(m_forum.signs(), m_settings.profile, m_settings.forumLoginUrl,
                              m_settings.forumLogoutUrl);
}

// Each timer step runs with the session's log tag and through runGuarded.
void ForumSession::guarded(const std::function<void()>& step)
{
    const platform::ScopedLogTag tag(m_logTag);
    platform::runGuarded(m_platform, step);
}

}  // namespace session
