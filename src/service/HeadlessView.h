#pragma once

#include "session/SessionView.h"

#include <functional>

namespace service {

// The session's view when there is no window: the two boxes hold the
// account and its stored password, and instead of showing states it tells
// its owner the two moments that matter without a user: the login page is
// there to log in on, and a login that was tried has ended logged out.
class HeadlessView final : public session::SessionView {
public:
    struct Events {
        std::function<void()> loginPageReady;  // the first time the login page has loaded
        std::function<void()> loginEnded;      // logged out again after a login was tried
    };

    HeadlessView(QString account, QString password, Events events);
    HeadlessView(const HeadlessView&) = delete;
    HeadlessView& operator=(const HeadlessView&) = delete;

    QString accountName() const override { return m_account; }
    QString password() const override { return m_password; }
    // Forgets the password: the session empties the boxes only after a
    // refused login or a logout, and the account ends with either.
    void clearCredentials() override;
    void setCredentialsEditable(bool) override {}
    void focusAccountName() override {}

    void showState(session::SessionState state) override;
    void setLoginButtonEnabled(bool enabled) override;
    void showStatus(const QString& status) override;
    void showRunTime(const QString&) override {}
    void recordVisitedLink(const QString&) override {}
    void announceLoginLost(const QString&) override {}

private:
    const QString m_account;
    QString m_password;
    Events m_events;
    session::SessionState m_state = session::SessionState::LoggedOut;
    bool m_loginPageSeen = false;
};

}  // namespace service
