#pragma once

#include "session/Login.h"
#include "session/PageVerdict.h"
#include "session/SessionContext.h"

#include <optional>

namespace session {

// How the session gets back to a usable state by itself, as one state
// machine:
// - the login page does not load (the forum is down, the network is not up
//   yet), or its address answers with another page (an error page, a page
//   the profile does not recognise as the login page): it is loaded again
//   after a growing delay, 10 s, 20 s, 40 s … at most 5 minutes, while
//   logged out; the login page's standing says which of the two it was;
// - a login the forum does not answer within a minute: back to logged out
//   and to the login page on that schedule (the kept account is sent again
//   once the page is there);
// - the forum forgets an online login (a restart, an expired login, a
//   logout elsewhere): the session is Reconnecting and logs in again, at
//   most once per keep-alive period, until the forum takes the login back
//   or refuses it.
class Recovery {
public:
    static constexpr int FirstDelaySeconds = 10;
    static constexpr int LongestDelaySeconds = 300;
    static constexpr int UnansweredLoginSeconds = 60;

    Recovery(const SessionContext& context, Login& login);

    // A login was sent from the page now shown: any other page answers it.
    void loginSent();
    // The page answers the login that was sent.
    bool answersTheLogin(const PageVerdict& verdict) const;

    // Each loaded page, after the page-load handler has looked at it.
    void pageLoaded(const QString& url, const PageVerdict& verdict);
    // The keep-alive period began: reloads the page, or while reconnecting
    // uses the period for the next attempt.
    void keepAliveTick();
    void retryTick();
    // Watches a login that waits for its answer.
    void outcomePollTick();

    // The outcome poll recognised the answer to a new login after a drop.
    void restored();
    void lostForGood();
    // A logout: nothing is recovered any more, and the guest page that
    // answers it is no drop, until the next login is sent.
    void stop();

private:
    enum class Step {
        Idle,               // nothing to recover from
        RetryingLoginPage,  // the login page did not load; the retry timer counts down to the next load
        WaitingForPeriod,   // reconnecting: the next keep-alive period brings the next attempt
        AwaitingLoginPage,  // reconnecting: the login page was requested for the attempt
        AwaitingNewAnswer,  // reconnecting: the new login was sent
    };

    void noticeDrop();
    void requestLoginPage();
    void sendNewLogin();
    void scheduleRetry(const QString& why, LoginPage standing);
    void reportLoginPageMismatch(const PageVerdict& verdict);
    void loginPageReached();
    void judgeReload(const PageVerdict& verdict);
    int delaySeconds() const;

    SessionContext m_context;
    Login& m_login;
    Step m_step = Step::Idle;
    int m_failures = 0;     // loads of the login page that failed in a row
    int m_ticksLeft = 0;    // retry timer ticks until the next load
    int m_attempts = 0;     // new logins since the drop
    bool m_attemptedThisPeriod = false;
    bool m_reloadPending = false;
    bool m_loginEnded = false;  // the session logged the login out itself
    // Each way the forum's pages differ from the profile is logged once.
    bool m_loginPageMismatchLogged = false;
    bool m_memberPageMismatchLogged = false;
    std::shared_ptr<browser::Document> m_sentFrom;  // the page the waiting login was sent from
    std::optional<double> m_waitingSince;           // the platform's clock at the first poll of the wait
};

}  // namespace session
