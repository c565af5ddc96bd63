#pragma once

#include "browser/HeadlessBrowser.h"
#include "platform/Settings.h"
#include "service/HeadlessView.h"
#include "service/RestingPoll.h"
#include "session/ForumSession.h"

#include <functional>

namespace service {

// One account kept online without a window: its own engine (and so its own
// cookies), the session logic the window uses, and a headless view that
// presses the login button once the login page is there. Runs on the thread
// it was made on; the platform's waits block that thread only. Without a
// window the run clock stays off and the outcome poll rests while online
// (see RestingPoll), so an idle account's thread sleeps until its next
// keep-alive reload.
class AccountSession {
public:
    // onLoginFailed runs (from the event loop, never inside a session
    // handler) when the forum refused the login, at the start or after a
    // drop, or it could not be sent. progress, when given, hears how the
    // account is doing (see AccountProgress). The timers, the platform and
    // progress must outlive the session.
    AccountSession(const QString& account, QString password, const platform::Settings& settings,
                   platform::Platform& platform, const session::SessionTimers& timers,
                   std::function<void()> onLoginFailed, AccountProgress* progress = nullptr);
    AccountSession(const AccountSession&) = delete;
    AccountSession& operator=(const AccountSession&) = delete;

    // Loads the forum's login page; the login follows once it has loaded.
    void start();

    // Logs a login that was made or is being made out, as the window does on
    // exit: clicks the page's logout links and gives the forum the logout
    // wait to answer. Failures are logged; nothing throws.
    void logOut();

    session::SessionState state() const { return m_session.state(); }
    browser::WebBrowser& forum() { return m_forum; }
    session::ForumSession& session() { return m_session; }

private:
    void reportKeepAlive();

    const platform::Settings m_settings;
    AccountProgress* m_progress;
    platform::Platform& m_platform;
    browser::HeadlessBrowser m_forum;
    HeadlessView m_view;
    RestingPoll m_outcomePoll;
    const session::SessionTimers m_timers;
    session::ForumSession m_session;
};

}  // namespace service
