// A member's whole visit through the window: login, keep-alive, logout, and
// a login the forum refuses.
#include "ProgramOnTestForum.h"

#include "browser/contract/PageText.h"
#include "app/WindowTexts.h"
#include "config/ForumProfile.h"
#include "app/StatusTexts.h"

#include <QLineEdit>

using namespace std::chrono_literals;
using testing_support::ForumAccount;

namespace {

// One parameter row: a label for the test name, the account typed into the window, and the
// expected bytes of the name in the form body.
struct Member {
    const char* what;
    ForumAccount account;
    std::string accountBytes;  // the name as the GBK forum must receive it, percent-encoded
};

// Lets googletest print a failing parameter by its label instead of its raw bytes.
void PrintTo(const Member& member, std::ostream* os)
{
    *os << member.what;
}

class LoginRound : public ProgramOnTestForum, public ::testing::WithParamInterface<Member> {};

}  // namespace

TEST_P(LoginRound, LogsInStaysOnlineAndLogsOut)
{
    const ForumAccount& account = GetParam().account;
    startAndWaitForLoginPage();

    // Caption and status change as soon as Command1 is clicked, before any page has loaded.
    submitLogin(account);
    EXPECT_EQ(loginButtonCaption(), texts::LoggingIn);
    EXPECT_EQ(statusText(), texts::StatusLoggingIn);
    ASSERT_EQ(waitForNextPage(), loginUrl());

    const auto posts = forumRequests("login", "POST");
    ASSERT_EQ(posts.size(), 1u);
    // Surrounding the name with '&' matches a whole field rather than part of another value, and
    // checks the bytes on the wire; the next check compares the field with the name as typed.
    EXPECT_NE(posts[0].body.find("&username=" + GetParam().accountBytes + "&"), std::string::npos)
        << "the name goes as GBK bytes";
    EXPECT_EQ(posts[0].field("username"), account.name);
    EXPECT_EQ(posts[0].field("formhash"), m_forum->formhash());
    EXPECT_EQ(posts[0].field("loginsubmit"), "true");
    // The forum counts the member as logged in already, while the window only turns online once
    // the page has settled.
    EXPECT_TRUE(m_forum->isLoggedIn(account.name));

    settle();
    EXPECT_EQ(statusText(), texts::StatusOnline);
    EXPECT_EQ(loginButtonCaption(), texts::Online);
    EXPECT_TRUE(m_program->timers().keepAlive.isEnabled());

    // The forum's welcome page moves on to the index by itself; the
    // keep-alive then reloads the index a minute later.
    ASSERT_TRUE(waitForPage(indexUrl()));
    // The fake clock moves a minute before the keep-alive fires, so the forum credits 60 s at the
    // reload.
    m_clock.advance(60s);
    m_timers.keepAlive.fire();
    ASSERT_TRUE(nextPageSettles());
    EXPECT_EQ(m_forum->creditedOnline(account.name), 60s);
    EXPECT_EQ(loginButtonCaption(), texts::Online) << "the reload keeps the session as it is";

    clickLoginButton();
    // Exactly one message box is shown, the logout confirmation, through the fake platform.
    ASSERT_EQ(m_platform.messageBoxes.size(), 1u);
    EXPECT_EQ(m_platform.messageBoxes[0].title, texts::LogoutConfirmTitle);
    ASSERT_TRUE(nextPageSettles()) << "the forum answers the logout";
    EXPECT_EQ(m_logoutsAnswered.load(), 1);
    EXPECT_EQ(statusText(), texts::StatusLoggedOut);
    EXPECT_EQ(loginButtonCaption(), texts::LoggedOut);
    // Command1 stays disabled after the logout until the login page has loaded and settled again.
    EXPECT_FALSE(loginButtonEnabled());
    EXPECT_FALSE(m_program->timers().keepAlive.isEnabled());
    EXPECT_FALSE(m_program->timers().loginAnswer.isEnabled());

    const auto logouts = forumRequests("logout");
    ASSERT_EQ(logouts.size(), 1u);
    EXPECT_EQ(logouts[0].field("formhash"), m_forum->formhash());
    EXPECT_FALSE(m_forum->isLoggedIn(account.name));
    // Still 60 s: the logout adds no online time.
    EXPECT_EQ(m_forum->creditedOnline(account.name), 60s);

    ASSERT_TRUE(waitForPage(loginUrl()));
    settle();
    EXPECT_TRUE(loginButtonEnabled());
    EXPECT_TRUE(browser::contains(pageText(), config::ForumProfile().loginPagePhrases.constFirst()));
    EXPECT_FALSE(browser::contains(pageText(), config::ForumProfile().welcomePhrases.constFirst()));
}

// A forum that asks "do you want to log out?": the window's logout submits
// its form, and says 退出成功 only once the forum shows a guest's page.
class LogoutConfirmationForum : public ProgramOnTestForum {
protected:
    // Static so the constructor can pass it to the base class before the fixture exists.
    static testing_support::ForumVariants asksToConfirm()
    {
        testing_support::ForumVariants variants;
        variants.logoutConfirmation = true;
        return variants;
    }
    LogoutConfirmationForum()
        : ProgramOnTestForum(asksToConfirm())
    {
    }
};

TEST_F(LogoutConfirmationForum, TheLogoutIsConfirmedOnTheForumsOwnForm)
{
    startAndWaitForLoginPage();
    submitLogin({"demo", "demo123"});
    ASSERT_EQ(waitForNextPage(), loginUrl());
    settle();
    ASSERT_EQ(statusText(), texts::StatusOnline);

    clickLoginButton();
    // Two pages follow the click: the forum's confirmation form, then its answer once the window
    // has submitted it.
    ASSERT_TRUE(nextPageSettles()) << "the forum asks to confirm";
    EXPECT_TRUE(m_forum->isLoggedIn("demo")) << "not logged out before the confirmation";
    EXPECT_NE(statusText(), texts::StatusLoggedOut);
    ASSERT_TRUE(nextPageSettles()) << "the forum answers the confirmation";

    EXPECT_FALSE(m_forum->isLoggedIn("demo"));
    EXPECT_EQ(statusText(), texts::StatusLoggedOut);
}

// Test names end in the label, Ascii or Chinese; the Chinese name cannot be typed as key presses
// and goes through the input-method path when typed.
INSTANTIATE_TEST_SUITE_P(Accounts, LoginRound,
                         ::testing::Values(Member{"Ascii", {"demo", "demo123"}, "demo"},
                                           Member{"Chinese", {"测试会员", "ceshi123"}, "%B2%E2%CA%D4%BB%E1%D4%B1"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(ProgramOnTestForum, AWrongPasswordEmptiesTheBoxesAndBringsTheLoginPageBack)
{
    startAndWaitForLoginPage();

    submitLogin({"demo", "not-the-password"});
    ASSERT_EQ(waitForNextPage(), loginUrl());
    ASSERT_TRUE(browser::contains(pageText(), QStringLiteral("密码错误")));
    // Counted after the refusal page and before it settles, so a larger count below shows that
    // settling the refusal asked for the login page again.
    const size_t loginPagesBefore = forumRequests("login").size();

    settle();
    EXPECT_EQ(statusText(), texts::StatusLoginFailed);
    EXPECT_EQ(loginButtonCaption(), texts::LoggedOut);
    EXPECT_TRUE(loginButtonEnabled());
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("Text1"))->text(), QString());
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("Text2"))->text(), QString());

    ASSERT_TRUE(waitForPage(loginUrl()));
    EXPECT_TRUE(browser::contains(pageText(), config::ForumProfile().loginPagePhrases.constFirst()));
    EXPECT_GT(forumRequests("login").size(), loginPagesBefore) << "the login page was requested again";
    EXPECT_FALSE(m_forum->isLoggedIn("demo"));
}
