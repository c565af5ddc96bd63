#pragma once

#include "session/SessionTexts.h"
#include "session/SessionView.h"

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace testing_support {

// The window's login panel as a plain record. Every write is also appended
// to an event log, which a test may share with FakePlatform and FakeBrowser
// to check the order of everything a handler does.
class FakeSessionView final : public session::SessionView {
    QStringList m_ownEvents;  // the log when no shared one is given

public:
    FakeSessionView()
        : FakeSessionView(m_ownEvents)
    {
    }
    explicit FakeSessionView(QStringList& sharedEvents)
        : events(sharedEvents)
    {
    }

    // The log entry of a state shown on the login button.
    static QString stateEvent(session::SessionState shown)
    {
        return QStringLiteral("state:") + QString::fromLatin1(session::describe(shown));
    }

    QString accountName() const override { return account; }
    // The password never enters the event log.
    QString password() const override { return passwordText; }
    void clearCredentials() override
    {
        account.clear();
        passwordText.clear();
        events.append(QStringLiteral("clearCredentials"));
    }
    void setCredentialsEditable(bool editable) override { credentialsEditable = editable; }

    // Like the real box, an account box that cannot be edited cannot take the focus.
    void focusAccountName() override
    {
        if (!credentialsEditable)
            throw std::runtime_error("the account box is disabled and cannot take the focus");
        ++accountFocused;
        events.append(QStringLiteral("focusAccountName"));
    }

    void showState(session::SessionState shown) override
    {
        state = shown;
        events.append(stateEvent(shown));
    }
    void setLoginButtonEnabled(bool enabled) override
    {
        if (loginButtonEnableFails)
            throw std::runtime_error("the login button cannot be changed");
        loginButtonIsEnabled = enabled;
        events.append(QStringLiteral("loginButtonEnabled:") + QString::number(enabled));
    }

    void showStatus(const QString& text) override
    {
        status = text;
        events.append(QStringLiteral("status:") + text);
    }
    void showRunTime(const QString& text) override { runTime = text; }

    void recordVisitedLink(const QString& address) override
    {
        visitedLinks.append(address);
        events.append(QStringLiteral("visited:") + address);
    }

    void announceLoginLost(const QString& notice) override
    {
        announcements.append(notice);
        events.append(QStringLiteral("announce:") + notice);
    }

    // The window at start-up.
    session::SessionState state = session::SessionState::LoggedOut;
    bool loginButtonIsEnabled = false;
    QString account;
    QString passwordText;
    bool credentialsEditable = true;
    QString status = texts::StatusNotLoggedIn;
    QString runTime;
    QStringList visitedLinks;
    QStringList announcements;
    int accountFocused = 0;  // successful focus moves

    bool loginButtonEnableFails = false;  // setLoginButtonEnabled throws

    QStringList& events;
};

}  // namespace testing_support
