#pragma once

#include "FakeBrowser.h"
#include "FakePlatform.h"
#include "FakeSessionEvents.h"
#include "FakeSessionTimers.h"
#include "FakeTimer.h"
#include "platform/ExitStatus.h"
#include "platform/FailureStyles.h"
#include "config/Settings.h"
#include "config/ForumProfile.h"
#include "session/ForumSession.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <ostream>

// Readable QString output in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace session {
inline void PrintTo(SessionState state, std::ostream* out)
{
    *out << describe(state);
}
}  // namespace session

namespace session_tests {

using testing_support::FakeBrowser;
using testing_support::FakeDocument;
using testing_support::FakeElement;
using testing_support::FakePlatform;
using testing_support::FakeSessionEvents;
using testing_support::FakeTimer;
using testing_support::ProgramEnded;
using session::LoginOutcome;
using session::LoginPage;
using session::SessionState;
using Outcome = session::LoginOutcome::Kind;

// The phrases the session looks for, as it is built here.
// The phrases of the default forum profile that the tests' pages show.
struct DefaultPhrases {
    QString loginPage = config::ForumProfile().loginPagePhrases.constFirst();
    QString welcomeBack = config::ForumProfile().welcomePhrases.constFirst();
};
inline const DefaultPhrases Phrases;

inline QString stateEvent(SessionState state)
{
    return FakeSessionEvents::stateEvent(state);
}
inline QString outcomeEvent(Outcome kind, const QString& detail = {})
{
    return FakeSessionEvents::outcomeEvent(kind, detail);
}
inline QString loginPageEvent(LoginPage loginPage)
{
    return FakeSessionEvents::loginPageEvent(loginPage);
}

// Table rows that carry a name print as that name in failure messages.
template <typename Case>
    requires requires(const Case& row) { row.name; }
void PrintTo(const Case& row, std::ostream* out)
{
    *out << row.name;
}

// A ForumSession with a fake front end, browser, timers and desktop sharing
// one event log. The session is made on first use, in the state the test
// entered (LoggedOut unless it entered another).
class SessionTest : public ::testing::Test {
protected:
    // Puts the session into a state, holding a login of this account when
    // it is not LoggedOut. Call before the session is used.
    void enterState(SessionState state, const QString& account = QStringLiteral("Abc"),
                    const QString& password = QStringLiteral("pw"))
    {
        EXPECT_FALSE(m_session) << "enterState comes before the session is used";
        m_initialState = state;
        view.state = state;
        m_heldLogin = session::Account{account, password};
    }
    // The login page has been seen before the session is used: a login goes
    // out at once.
    void loginPageShown()
    {
        EXPECT_FALSE(m_session) << "loginPageShown comes before the session is used";
        m_initialLoginPage = LoginPage::Shown;
        view.loginButtonIsEnabled = true;
    }

    session::ForumSession& session()
    {
        if (!m_session) {
            std::optional<session::Account> held;
            if (m_initialState != SessionState::LoggedOut)
                held = m_heldLogin;
            m_session.emplace(view, forum, timers, desktop, settings,
                              session::SessionStart{m_initialState, m_initialLoginPage, held});
        }
        return *m_session;
    }

    // The user (or the keyring, or the service) logs this account in.
    void logIn(const QString& account = QStringLiteral("Abc"), const QString& password = QStringLiteral("pw"))
    {
        session().logIn({account, password});
    }

    QStringList& events() { return desktop.events; }

    // The unexpected-error style: the last of `boxes` message boxes shows the
    // description, and the program ends with ExitUnexpectedError.
    void expectUnexpectedError(const QString& description, std::size_t boxes = 1)
    {
        ASSERT_EQ(desktop.messageBoxes.size(), boxes);
        EXPECT_EQ(desktop.messageBoxes.back().text, description);
        EXPECT_EQ(desktop.endStatus, platform::ExitUnexpectedError);
    }

    // Fires a timer once the session handles its ticks.
    void fire(FakeTimer& timer)
    {
        session();
        timer.fire();
    }
    // Reports the current page as loaded once the session listens; it is
    // judged once the settle timer fires.
    void load(const QString& url = {})
    {
        session();
        forum.complete(url);
    }
    // The current page loads and settles: the session judges it.
    void complete(const QString& url = {})
    {
        load(url);
        settle.fire();
    }
    // The forum shows a guest's page: its login link.
    void showGuestPage()
    {
        FakeDocument& page = forum.show();
        page.setText(QStringLiteral("游客: 登录 | 注册"));
        page.addLink(forumLoginUrl);
    }
    // The forum had its time to answer a logout.
    void logoutAnswered(const QString& url = {})
    {
        load(url);
        settle.fire();
    }

    const QString forumLoginUrl = QStringLiteral("http://forum.test/logging.php?action=login");
    const QString forumLogoutUrl = QStringLiteral("http://forum.test/logging.php?action=logout");

    FakePlatform desktop;
    FakeSessionEvents view{desktop.events};
    FakeBrowser forum{desktop.events};
    testing_support::FakeSessionTimers sessionTimers;
    FakeTimer& runClock = sessionTimers.runClock;
    FakeTimer& keepAlive = sessionTimers.keepAlive;
    FakeTimer& settle = sessionTimers.settle;
    FakeTimer& loginAnswer = sessionTimers.loginAnswer;
    FakeTimer& retry = sessionTimers.retry;
    const session::SessionTimers& timers = sessionTimers.timers;
    const config::Settings settings =
        config::Settings::forSites({QStringLiteral("http://forum.test"), QStringLiteral("http://maker.test")});

private:
    SessionState m_initialState = SessionState::LoggedOut;
    LoginPage m_initialLoginPage = LoginPage::Awaited;
    std::optional<session::Account> m_heldLogin;
    std::optional<session::ForumSession> m_session;  // last: destroyed first
};

}  // namespace session_tests
