// A login from the keyring: the program fills the two boxes and logs in
// itself once the start-up check has passed and the login page is there,
// and only once.
#include "ProgramOnTestForum.h"

#include "app/WindowTexts.h"
#include "browser/contract/PageText.h"
#include "config/ForumProfile.h"
#include "app/StatusTexts.h"

#include <QCoreApplication>
#include <QLineEdit>

namespace {

class AutoLogin : public ProgramOnTestForum {
protected:
    QString box(const char* name) { return control<QLineEdit>(QString::fromLatin1(name))->text(); }
};

}  // namespace

TEST_F(AutoLogin, ReachesOnlineWithoutAnyoneTyping)
{
    startAndWaitForLoginPage(session::Account{QStringLiteral("demo"), QStringLiteral("demo123")});
    EXPECT_EQ(loginButtonCaption(), texts::LoggingIn) << "sent once the login page has settled";

    ASSERT_EQ(waitForNextPage(), loginUrl()) << "the forum answers the login";
    const auto posts = forumRequests("login", "POST");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].field("username"), "demo");
    EXPECT_EQ(posts[0].field("loginsubmit"), "true") << "sent with the login button, as a click sends it";
    EXPECT_EQ(loginButtonCaption(), texts::LoggingIn);

    settle();
    EXPECT_EQ(statusText(), texts::StatusOnline);
    EXPECT_EQ(loginButtonCaption(), texts::Online);
    EXPECT_TRUE(m_forum->isLoggedIn("demo"));
    EXPECT_EQ(box("Text1"), QStringLiteral("demo")) << "the boxes hold what a user would have typed";
    EXPECT_EQ(box("Text2"), QStringLiteral("demo123"));
}

TEST_F(AutoLogin, AWrongStoredPasswordIsRefusedOnceAndNotRetried)
{
    startAndWaitForLoginPage(session::Account{QStringLiteral("demo"), QStringLiteral("not-the-password")});
    ASSERT_EQ(waitForNextPage(), loginUrl());
    ASSERT_TRUE(browser::contains(pageText(), QStringLiteral("密码错误")));

    settle();
    EXPECT_EQ(statusText(), texts::StatusLoginFailed);
    ASSERT_TRUE(waitForPage(loginUrl())) << "the login page comes back, as after a typed refusal";
    settle();

    EXPECT_EQ(loginButtonCaption(), texts::LoggedOut) << "no second login was started";
    EXPECT_TRUE(loginButtonEnabled());
    EXPECT_EQ(box("Text1"), QString());
    EXPECT_EQ(box("Text2"), QString());
    EXPECT_EQ(forumRequests("login", "POST").size(), 1u);
    EXPECT_FALSE(m_forum->isLoggedIn("demo"));
}

// The start-up check runs while the event loop goes on; the login page
// arrives and settles meanwhile. Nothing may be sent before the check has
// passed: a check that then ends the program would leave the member logged in.
TEST_F(AutoLogin, NothingIsSentWhileTheStartupCheckRuns)
{
    std::function<void()> passCheck;
    m_program->start([&](std::function<void()> passed) { passCheck = std::move(passed); },
                     session::Account{QStringLiteral("demo"), QStringLiteral("demo123")});
    ASSERT_TRUE(passCheck) << "the check is under way";

    EXPECT_EQ(waitForNextPage(), loginUrl()) << "the login page, loaded during the check";
    settle();
    for (int pass = 0; pass < 10; ++pass)
        QCoreApplication::processEvents();
    EXPECT_EQ(m_program->session().state(), session::SessionState::LoggedOut);
    EXPECT_EQ(forumRequests("login", "POST").size(), 0u);
    EXPECT_FALSE(m_program->window().isVisible()) << "the window waits for the check";

    passCheck();
    EXPECT_TRUE(m_program->window().isVisible());
    ASSERT_EQ(waitForNextPage(), loginUrl()) << "the forum answers the login sent once the check has passed";
    EXPECT_EQ(forumRequests("login", "POST").size(), 1u);
}
