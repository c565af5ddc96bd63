#pragma once

#include "session/SessionEvents.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <vector>

namespace testing_support {

// What a front end is told by the session, as a plain record. Every event is
// also appended to an event log, which a test may share with FakePlatform and
// FakeBrowser to check the order of everything a handler does.
class FakeSessionEvents final : public session::SessionEvents {
    QStringList m_ownEvents;  // the log when no shared one is given

public:
    FakeSessionEvents()
        : FakeSessionEvents(m_ownEvents)
    {
    }
    explicit FakeSessionEvents(QStringList& sharedEvents)
        : events(sharedEvents)
    {
    }

    // The log entries of each event.
    static QString stateEvent(session::SessionState entered)
    {
        return QStringLiteral("state:") + QString::fromLatin1(session::describe(entered));
    }
    static QString outcomeEvent(session::LoginOutcome::Kind kind, const QString& detail = {})
    {
        QString entry = QStringLiteral("outcome:") + QString::fromLatin1(session::describe(kind));
        if (!detail.isEmpty())
            entry += QLatin1Char(':') + detail;
        return entry;
    }
    static QString loginPageEvent(session::LoginPage loginPage)
    {
        switch (loginPage) {
        case session::LoginPage::Awaited:
            return QStringLiteral("loginPage:awaited");
        case session::LoginPage::Shown:
            return QStringLiteral("loginPage:shown");
        case session::LoginPage::Unreachable:
            return QStringLiteral("loginPage:unreachable");
        case session::LoginPage::Unrecognised:
            return QStringLiteral("loginPage:unrecognised");
        case session::LoginPage::ReachedAgain:
            return QStringLiteral("loginPage:reached again");
        }
        return {};
    }

    void stateEntered(session::SessionState entered) override
    {
        state = entered;
        events.append(stateEvent(entered));
    }
    void loginOutcome(const session::LoginOutcome& outcome) override
    {
        outcomes.push_back(outcome);
        events.append(outcomeEvent(outcome.kind, outcome.detail));
    }
    void loginPageChanged(session::LoginPage changed) override
    {
        if (loginPageFails)
            throw std::runtime_error("the login button cannot be changed");
        loginPage = changed;
        // A retried login page leaves the button as it was.
        if (changed != session::LoginPage::Unreachable && changed != session::LoginPage::Unrecognised)
            loginButtonIsEnabled = changed != session::LoginPage::Awaited;
        events.append(loginPageEvent(changed));
    }
    void keepAliveAnswered(session::KeepAliveResult result) override { keepAliveResults.push_back(result); }
    void loggedOut(session::LogoutResult result) override
    {
        ++loggedOutCount;
        logoutResults.push_back(result);
        events.append(QStringLiteral("loggedOut"));
    }
    void accountNameWanted() override
    {
        ++accountNameWantedCount;
        events.append(QStringLiteral("accountNameWanted"));
    }
    void runClockTicked(int seconds) override { runSeconds = seconds; }
    void linkVisited(const QString& address) override
    {
        visitedLinks.append(address);
        events.append(QStringLiteral("visited:") + address);
    }

    // The kind of the last outcome reported, if any.
    std::optional<session::LoginOutcome::Kind> lastOutcome() const
    {
        if (outcomes.empty())
            return std::nullopt;
        return outcomes.back().kind;
    }

    // As a window shows it at start-up.
    session::SessionState state = session::SessionState::LoggedOut;
    bool loginButtonIsEnabled = false;
    std::optional<session::LoginPage> loginPage;  // the last reported
    std::vector<session::LoginOutcome> outcomes;
    QStringList visitedLinks;
    int runSeconds = 0;
    int loggedOutCount = 0;
    std::vector<session::LogoutResult> logoutResults;
    int accountNameWantedCount = 0;

    bool loginPageFails = false;  // loginPageChanged throws
    std::vector<session::KeepAliveResult> keepAliveResults;

    QStringList& events;
};

}  // namespace testing_support
