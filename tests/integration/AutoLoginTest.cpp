// A login from the keyring: the program fills the two boxes and presses the
// login button itself once the login page is there, and only once.
#include "ProgramOnTestForum.h"

#include "app/WindowTexts.h"
#include "browser/PageText.h"
#include "session/ForumPhrases.h"
#include "session/SessionTexts.h"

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
    m_program->logInWhenTheLoginPageIsShown(QStringLiteral("demo"), QStringLiteral("demo123"));
    startAndWaitForLoginPage();
    EXPECT_EQ(loginButtonCaption(), texts::LoggedOut) << "nothing is pressed before the page-load handler is done";

    ASSERT_EQ(waitForNextPage(), loginUrl()) << "the forum answers the login";
    const auto posts = forumRequests("login", "POST");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].field("username"), "demo");
    EXPECT_EQ(posts[0].field("loginsubmit"), "true") << "sent with the login button, as a click sends it";
    EXPECT_EQ(loginButtonCaption(), texts::LoggingIn);

    m_program->session().onOutcomePollTick();
    EXPECT_EQ(statusText(), texts::StatusOnline);
    EXPECT_EQ(loginButtonCaption(), texts::Online);
    EXPECT_TRUE(m_forum->isLoggedIn("demo"));
    EXPECT_EQ(box("Text1"), QStringLiteral("demo")) << "the boxes hold what a user would have typed";
    EXPECT_EQ(box("Text2"), QStringLiteral("demo123"));
}

TEST_F(AutoLogin, AWrongStoredPasswordIsRefusedOnceAndNotRetried)
{
    m_program->logInWhenTheLoginPageIsShown(QStringLiteral("demo"), QStringLiteral("not-the-password"));
    startAndWaitForLoginPage();
    ASSERT_EQ(waitForNextPage(), loginUrl());
    ASSERT_TRUE(browser::contains(pageText(), forum_phrases::WrongPassword));

    m_program->session().onOutcomePollTick();
    EXPECT_EQ(statusText(), texts::StatusLoginFailed);
    ASSERT_TRUE(waitForPage(loginUrl())) << "the login page comes back, as after a typed refusal";
    QCoreApplication::processEvents();

    EXPECT_EQ(loginButtonCaption(), texts::LoggedOut) << "no second login was started";
    EXPECT_TRUE(loginButtonEnabled());
    EXPECT_EQ(box("Text1"), QString());
    EXPECT_EQ(box("Text2"), QString());
    EXPECT_EQ(forumRequests("login", "POST").size(), 1u);
    EXPECT_FALSE(m_forum->isLoggedIn("demo"));
}
