// Left alone for days: the program logs in again when the forum forgets the
// login, waits out outages, and gets the login page once the forum is up.
#include "ProgramOnTestForum.h"

#include "app/WindowTexts.h"
#include "browser/contract/PageText.h"
#include "config/ForumProfile.h"
#include "app/StatusTexts.h"

#include <QElapsedTimer>
#include <QTest>

using namespace std::chrono_literals;
using session::SessionState;

namespace {

const testing_support::ForumAccount Member{"demo", "demo123"};

class Recovery : public ProgramOnTestForum {
protected:
    void logInAndGoOnline()
    {
        startAndWaitForLoginPage();
        submitLogin(Member);
        ASSERT_EQ(waitForNextPage(), loginUrl());
        settle();
        ASSERT_EQ(m_program->session().state(), SessionState::Online);
        ASSERT_TRUE(waitForPage(indexUrl()));
    }

    // A keep-alive period ends: the page is reloaded (or the new login
    // tried), and the page it brings settles.
    void keepAlivePeriodEnds(const QString& url)
    {
        m_timers.keepAlive.fire();
        ASSERT_EQ(waitForNextPage(), url);
        settle();
    }

    // Follows the program's own new login: the login page, the submission,
    // the forum's answer, each judged once settled.
    void followNewLogin()
    {
        ASSERT_TRUE(waitForPage(loginUrl())) << "the login page is requested";
        settle();
        ASSERT_EQ(waitForNextPage(), loginUrl()) << "the forum answers the login";
        settle();
    }

    std::size_t loginPosts() const { return forumRequests("login", "POST").size(); }
};

}  // namespace

TEST_F(Recovery, ALoginTheForumDroppedIsMadeAgain)
{
    logInAndGoOnline();
    QElapsedTimer sinceDrop;
    sinceDrop.start();
    m_forum->dropLogins();

    keepAlivePeriodEnds(indexUrl());
    EXPECT_EQ(statusText(), texts::StatusReconnecting);
    EXPECT_EQ(loginButtonCaption(), texts::LoggingIn);
    followNewLogin();

    EXPECT_EQ(m_program->session().state(), SessionState::Online);
    EXPECT_EQ(statusText(), texts::StatusOnline);
    EXPECT_TRUE(m_forum->isLoggedIn(Member.name));
    EXPECT_EQ(loginPosts(), 2u);
    EXPECT_TRUE(m_program->timers().keepAlive.isEnabled());
    std::cout << "[ figures  ] drop to new login: " << sinceDrop.elapsed() << " ms (waits faked), "
              << loginPosts() - 1 << " new login attempt(s)\n";
}

TEST_F(Recovery, AChangedPasswordGetsOneRefusedAttemptThenQuiet)
{
    logInAndGoOnline();
    m_forum->setPassword(Member.name, "changed-elsewhere");
    m_forum->dropLogins();

    keepAlivePeriodEnds(indexUrl());
    followNewLogin();

    EXPECT_EQ(m_program->session().state(), SessionState::LoggedOut);
    EXPECT_EQ(statusText(), texts::StatusLoginFailed);
    EXPECT_FALSE(m_program->timers().keepAlive.isEnabled());
    // The failure page's next ticks bring the login page back, nothing more.
    ASSERT_TRUE(waitForPage(loginUrl()));
    settle();
    settle();
    EXPECT_EQ(loginPosts(), 2u) << "exactly one refused attempt";
    EXPECT_FALSE(m_forum->isLoggedIn(Member.name));
}

TEST_F(Recovery, AnOutageLongerThanAPeriodIsWaitedOutAndALostLoginMadeAgain)
{
    logInAndGoOnline();
    m_forum->setListening(false);
    for (int period = 0; period < 2; ++period) {
        keepAlivePeriodEnds(indexUrl());
        EXPECT_TRUE(pageText().isEmpty());
        EXPECT_EQ(m_program->session().state(), SessionState::Online) << "an outage is not a drop";
        EXPECT_EQ(statusText(), texts::StatusOnline);
    }

    // The forum comes back after a restart: it has forgotten every login.
    m_forum->dropLogins();
    m_forum->setListening(true);
    keepAlivePeriodEnds(indexUrl());
    followNewLogin();

    EXPECT_EQ(m_program->session().state(), SessionState::Online);
    EXPECT_TRUE(m_forum->isLoggedIn(Member.name));
    EXPECT_EQ(loginPosts(), 2u);
}

TEST_F(Recovery, AForumDownAtStartIsReachedOnceItIsUp)
{
    m_forum->setListening(false);
    m_program->start([](const std::function<void()>& passed) { passed(); });
    ASSERT_EQ(waitForNextPage(), loginUrl());
    settle();
    EXPECT_EQ(statusText(), texts::StatusForumUnreachable);
    EXPECT_FALSE(loginButtonEnabled());
    EXPECT_TRUE(m_program->timers().retry.isEnabled());

    // Up again; the first retry falls due 10 s after the failure.
    m_forum->setListening(true);
    m_timers.retry.fire();
    ASSERT_EQ(waitForNextPage(), loginUrl());
    settle();
    EXPECT_TRUE(loginButtonEnabled());
    EXPECT_EQ(statusText(), texts::StatusNotLoggedIn);
    EXPECT_FALSE(m_program->timers().retry.isEnabled());

    submitLogin(Member);
    ASSERT_EQ(waitForNextPage(), loginUrl());
    settle();
    EXPECT_EQ(m_program->session().state(), SessionState::Online);
    EXPECT_TRUE(m_forum->isLoggedIn(Member.name));
}

// After a refused login the login page is asked for again; a forum that
// needs 2 s for that page must still get to deliver it.
TEST_F(Recovery, ASlowLoginPageAfterARefusedLoginStillArrives)
{
    startAndWaitForLoginPage();
    submitLogin({Member.name, "wrong"});
    ASSERT_EQ(waitForNextPage(), loginUrl());
    m_forum->setLoginPageDelay(2s);
    const std::size_t loginPageLoads = forumRequests("login").size();

    QElapsedTimer sinceRefusal;
    sinceRefusal.start();
    settle();
    ASSERT_TRUE(waitForPage(loginUrl()));
    settle();
    EXPECT_GE(sinceRefusal.elapsed(), 2000);
    EXPECT_TRUE(browser::contains(pageText(), config::ForumProfile().loginPagePhrases.constFirst()));
    EXPECT_EQ(forumRequests("login").size(), loginPageLoads + 1) << "one request, left to arrive";
    EXPECT_EQ(statusText(), texts::StatusLoginFailed);
    EXPECT_TRUE(loginButtonEnabled());
}
