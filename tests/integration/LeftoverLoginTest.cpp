// A forum login the window does not track (the browser still holds the
// forum's cookie while the session is logged out) is ended as soon as a
// page greeting the member loads.
#include "ProgramOnTestForum.h"

#include "browser/contract/PageText.h"
#include "app/WindowTexts.h"
#include "config/ForumProfile.h"
#include "session/LoginButton.h"
#include "app/StatusTexts.h"

namespace {

// Logs in through the forum browser alone, behind the window's back.
void logInBehindTheWindow(browser::WebBrowser& forum, const testing_support::ForumAccount& account)
{
    const auto document = forum.document();
    browser::ElementCollection& all = document->all();
    for (int index = 0; index < all.length(); ++index) {
        browser::Element& element = all.item(index);
        if (element.name() == QLatin1String("username"))
            element.setValue(QString::fromStdString(account.name));
        if (element.name() == QLatin1String("password"))
            element.setValue(QString::fromStdString(account.password));
    }
    session::findLoginButton(*document)->click();
}

}  // namespace

TEST_F(ProgramOnTestForum, AGreetingPageWhileLoggedOutLogsTheMemberOutAndReturnsToTheLoginPage)
{
    startAndWaitForLoginPage();

    logInBehindTheWindow(m_program->forumBrowser(), {"demo", "demo123"});
    // The welcome page, once settled, makes the session click the logout
    // link; after the forum's answer it sends the browser to the login page.
    ASSERT_EQ(waitForNextPage(), loginUrl());
    ASSERT_EQ(forumRequests("login", "POST").size(), 1u);
    settle();
    ASSERT_TRUE(nextPageSettles()) << "the forum answers the logout";
    EXPECT_EQ(m_logoutsAnswered.load(), 1);
    const auto logouts = forumRequests("logout");
    ASSERT_EQ(logouts.size(), 1u);
    EXPECT_EQ(logouts[0].field("formhash"), m_forum->formhash());
    EXPECT_FALSE(m_forum->isLoggedIn("demo"));

    ASSERT_TRUE(waitForPage(loginUrl()));
    settle();
    EXPECT_TRUE(browser::contains(pageText(), config::ForumProfile().loginPagePhrases.constFirst()));
    EXPECT_FALSE(browser::contains(pageText(), config::ForumProfile().welcomePhrases.constFirst()));
    EXPECT_TRUE(loginButtonEnabled());
    EXPECT_EQ(loginButtonCaption(), texts::LoggedOut) << "the session state is not touched";
    EXPECT_EQ(statusText(), texts::StatusNotLoggedIn);
}
