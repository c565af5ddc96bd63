#pragma once

#include "service/AccountProgress.h"
#include "session/SessionView.h"

#include <functional>

namespace service {

// The session's view when there is no window: the two boxes hold the
// account and its stored password, and instead of showing states it tells
// its owner the two moments that matter without a user. The login page is
// there to log in on: at the start, and again after a login the forum never
// answered. The login failed: the forum refused it (wrong or changed
// password), or it could not be sent; nobody is there to type another.
class HeadlessView final : public session::SessionView {
public:
    struct Events {
        std::function<void()> loginPageReady;
        std::function<void()> loginFailed;  // at most once
    };

    // progress, when given, hears of every state and of what the status
    // line would say: a refused login, an unreachable forum, a dropped login.
    HeadlessView(QString account, QString password, Events events, AccountProgress* progress = nullptr);
    HeadlessView(const HeadlessView&) = delete;
    HeadlessView& operator=(const HeadlessView&) = delete;

    QString accountName() const override { return m_account; }
    QString password() const override { return m_password; }
    // Forgets the password: the session empties the boxes only after a
    // failed login or a logout, and the account ends with either.
    void clearCredentials() override;
    void setCredentialsEditable(bool) override {}
    void focusAccountName() override {}

    void showState(session::SessionState state) override;
    // The session enables the button whenever the login page has loaded.
    void setLoginButtonEnabled(bool enabled) override;
    void showStatus(const QString& status) override;
    void showRunTime(const QString&) override {}
    void recordVisitedLink(const QString&) override {}
    void announceLoginLost(const QString&) override {}

private:
    const QString m_account;
    QString m_password;
    Events m_events;
    AccountProgress* m_progress;
    session::SessionState m_state = session::SessionState::LoggedOut;
    bool m_loginWanted = true;  // the next login page is logged in on
    bool m_loginFailed = false;
};

}  // namespace service
