#pragma once

#include "browser/HeadlessBrowser.h"
#include "config/Settings.h"
#include "service/AccountProgress.h"
#include "session/Account.h"
#include "session/ForumSession.h"

#include <functional>
#include <optional>

namespace service {

// One account kept online without a window: its own engine (its own
// cookies, on the service's shared network host) and the session core the
// window uses, driven the same way: the account goes to logIn() at the
// start and logOutNow() ends it. The session's events become log lines
// tagged with the account's name, the account's progress and, when the
// login is over for good, the end of the account. Without a window the run
// clock stays off: an idle account costs nothing until its next keep-alive
// reload.
class AccountSession final : public session::SessionEvents {
public:
    // loginOver runs (from the event loop, never inside a session handler)
    // with the reason when the login cannot go on: the forum refused it, at
    // the start or after a drop, did not understand it, or it could not be
    // sent. progress, when given, hears how the account is doing (see
    // AccountProgress). The network host, the timers, the platform and
    // progress must outlive the session.
    AccountSession(session::Account account, browser::NetworkHost& network, const config::Settings& settings,
                   platform::Platform& platform, const session::SessionTimers& timers,
                   std::function<void(const QString& reason)> loginOver, AccountProgress* progress = nullptr);
    AccountSession(const AccountSession&) = delete;
    AccountSession& operator=(const AccountSession&) = delete;

    // Loads the forum's login page; the login follows once it has loaded.
    void start();

    // Logs a login that was made or is being made out, as the window does on
    // exit, and calls done once the forum's answer is judged. Whether the
    // logout was confirmed is logged and reported; nothing throws.
    void logOut(std::function<void(session::LogoutResult)> done);

    const QString& name() const { return m_name; }
    session::SessionState state() const { return m_session.state(); }
    browser::WebBrowser& forum() { return m_forum; }
    session::ForumSession& session() { return m_session; }

    void stateEntered(session::SessionState state) override;
    void loginOutcome(const session::LoginOutcome& outcome) override;
    void loginPageChanged(session::LoginPage loginPage) override;
    void keepAliveAnswered(session::KeepAliveResult result) override;
    void loggedOut(session::LogoutResult) override {}
    void accountNameWanted() override {}
    void runClockTicked(int) override {}
    void linkVisited(const QString&) override {}

private:
    void endLogin(const QString& reason);

    const QString m_name;
    const credentials::PasswordOrigin m_passwordOrigin;  // for the advice after a refused login
    const config::Settings m_settings;
    browser::HeadlessBrowser m_forum;
    std::optional<session::Account> m_account;  // handed to the session at start()
    std::function<void(const QString& reason)> m_loginOver;
    AccountProgress* m_progress;
    session::ForumSession m_session;
};

}  // namespace service
