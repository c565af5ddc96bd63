#include "SessionFixture.h"

namespace session_tests {
namespace {

// ClickLogoutLinks: which addresses count as the forum's logout link.
struct LinkCase {
    const char* name;
    QString (*address)(const QString& logoutUrl);
    bool clicked;
};

class LogoutLinkMatch : public SessionTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LogoutLinkMatch, IsClickedOnlyForAnExactPrefix)
{
    const QString address = GetParam().address(forumLogoutUrl);
    forum.show().addLink(address);

    session().clickLogoutLinks();

    EXPECT_EQ(view.visitedLinks, QStringList{address});
    EXPECT_EQ(events().contains(QStringLiteral("click:") + address), GetParam().clicked);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, LogoutLinkMatch,
    ::testing::Values(
        LinkCase{"Exact", [](const QString& url) { return url; }, true},
        LinkCase{"LongerWithFormhash", [](const QString& url) { return url + QStringLiteral("&formhash=1a2b"); },
                 true},
        LinkCase{"OneLetterInAnotherCase",
                 [](const QString& url) { return QString(url).replace(QStringLiteral("logout"), QStringLiteral("Logout")); },
                 false},
        LinkCase{"ShorterThanTheLogoutAddress", [](const QString& url) { return url.chopped(1); }, false},
        LinkCase{"AnotherPage", [](const QString&) { return QStringLiteral("http://forum.test/index.php"); }, false},
        LinkCase{"Empty", [](const QString&) { return QString(); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionTest, ClickLogoutLinksListsEveryLinkAndClicksEachMatchInOrder)
{
    FakeDocument& page = forum.show();
    const QString first = forumLogoutUrl + QStringLiteral("&formhash=1");
    const QString second = forumLogoutUrl + QStringLiteral("&formhash=2");
    page.addLink(QStringLiteral("http://forum.test/a"));
    page.addLink(first);
    page.addLink(QStringLiteral("http://forum.test/b"));
    page.addLink(second);

    session().clickLogoutLinks();

    EXPECT_EQ(events(), (QStringList{QStringLiteral("visited:http://forum.test/a"), QStringLiteral("visited:") + first,
                                     QStringLiteral("click:") + first, QStringLiteral("visited:http://forum.test/b"),
                                     QStringLiteral("visited:") + second, QStringLiteral("click:") + second}));
}

TEST_F(SessionTest, ClickLogoutLinksAppendsASecondScanAfterTheFirst)
{
    forum.show().addLink(QStringLiteral("http://forum.test/first"));
    session().clickLogoutLinks();
    forum.show().addLink(QStringLiteral("http://forum.test/second"));
    session().clickLogoutLinks();
    forum.show();
    session().clickLogoutLinks();

    EXPECT_EQ(view.visitedLinks, (QStringList{QStringLiteral("http://forum.test/first"), QStringLiteral("http://forum.test/second")}));
}

// The number of links is read once; each position is read from the document
// shown at that moment.
TEST_F(SessionTest, ClickLogoutLinksReadsTheRemainingLinksFromADocumentAClickBrought)
{
    FakeDocument& first = forum.show();
    first.addLink(forumLogoutUrl).onClick = [this] {
        FakeDocument& next = forum.show();
        for (const char* address : {"http://n/0", "http://n/1", "http://n/2", "http://n/3"})
            next.addLink(QString::fromLatin1(address));
    };
    first.addLink(QStringLiteral("http://old/1"));
    first.addLink(QStringLiteral("http://old/2"));

    session().clickLogoutLinks();

    EXPECT_EQ(view.visitedLinks, (QStringList{forumLogoutUrl, QStringLiteral("http://n/1"), QStringLiteral("http://n/2")}));
}

// Run by the exit path under its own guard: a failing step throws.
TEST_F(SessionTest, ClickLogoutLinksStopsAtTheFirstFailingStep)
{
    FakeDocument& page = forum.show();
    page.addLink(QStringLiteral("http://forum.test/a"));
    page.addUnreadableLink();
    page.addLink(forumLogoutUrl);

    EXPECT_THROW(session().clickLogoutLinks(), browser::Error);
    EXPECT_EQ(view.visitedLinks, QStringList{QStringLiteral("http://forum.test/a")});

    forum.unload();
    EXPECT_THROW(session().clickLogoutLinks(), browser::Error);
}

// Online, with the account name and password in the boxes.
class LogoutBranch : public SessionTest {
protected:
    LogoutBranch()
    {
        enterState(SessionState::Online);
        view.loginButtonIsEnabled = true;
        view.credentialsEditable = false;
        keepAlive.setEnabled(true);
        outcomePoll.setEnabled(true);
        logoutLink = forumLogoutUrl + QStringLiteral("&formhash=9f");
        forum.show().addLink(logoutLink);
    }

    QString logoutLink;
};

TEST_F(LogoutBranch, ConfirmedLogoutRunsItsStepsInOrder)
{
    bool timersOffAtClick = false;
    bool returnToLoginOnAtClick = true;
    bool returnToLoginOnDuringWait = false;
    forum.show().addLink(logoutLink).onClick = [&] {
        timersOffAtClick = !keepAlive.isEnabled() && !outcomePoll.isEnabled();
        returnToLoginOnAtClick = returnToLogin.isEnabled();
    };
    desktop.duringSleep = [&](int) { returnToLoginOnDuringWait = returnToLogin.isEnabled(); };
    desktop.queueAnswer(platform::MessageBoxOk);

    session().onLoginButton();

    EXPECT_EQ(events(), (QStringList{
                            QStringLiteral("messageBox:") + texts::LogoutConfirmTitle,
                            stateEvent(SessionState::LoggedOut),
                            QStringLiteral("loginButtonEnabled:0"),
                            QStringLiteral("clearCredentials"),
                            QStringLiteral("visited:") + logoutLink,
                            QStringLiteral("click:") + logoutLink,
                            QStringLiteral("sleep:3000"),
                            QStringLiteral("status:") + texts::StatusLoggedOut,
                        }));
    EXPECT_EQ(desktop.messageBoxes[0].text, texts::LogoutConfirmText);
    EXPECT_EQ(desktop.messageBoxes[0].buttons, platform::MessageButtons::OkCancel);
    EXPECT_TRUE(timersOffAtClick);
    EXPECT_FALSE(returnToLoginOnAtClick);
    EXPECT_TRUE(returnToLoginOnDuringWait);
    EXPECT_FALSE(keepAlive.isEnabled());
    EXPECT_FALSE(outcomePoll.isEnabled());
}

TEST_F(LogoutBranch, APageWithoutALogoutLinkStillEndsLoggedOut)
{
    forum.show().addLink(QStringLiteral("http://forum.test/index.php"));
    desktop.queueAnswer(platform::MessageBoxOk);

    session().onLoginButton();

    EXPECT_EQ(view.state, SessionState::LoggedOut);
    EXPECT_EQ(view.status, texts::StatusLoggedOut);
    EXPECT_TRUE(returnToLogin.isEnabled());
    EXPECT_FALSE(events().join(QLatin1Char('\n')).contains(QStringLiteral("click:")));
}

// Cancel, or the box closed: nothing changes.
class LogoutCancelled : public LogoutBranch, public ::testing::WithParamInterface<int> {};

TEST_P(LogoutCancelled, ChangesNothing)
{
    desktop.queueAnswer(GetParam());

    session().onLoginButton();

    EXPECT_EQ(events(), QStringList{QStringLiteral("messageBox:") + texts::LogoutConfirmTitle});
    EXPECT_EQ(view.state, SessionState::Online);
    EXPECT_TRUE(view.loginButtonIsEnabled);
    EXPECT_EQ(view.account, QStringLiteral("Abc"));
    EXPECT_EQ(view.passwordText, QStringLiteral("pw"));
    EXPECT_TRUE(keepAlive.isEnabled());
    EXPECT_TRUE(outcomePoll.isEnabled());
    EXPECT_FALSE(returnToLogin.isEnabled());
    EXPECT_TRUE(view.visitedLinks.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Answers, LogoutCancelled, ::testing::Values(2 /* Cancel */, 0 /* box closed */));

TEST_F(LogoutBranch, AFailingScanShowsTheDescriptionAndEndsTheProgram)
{
    forum.show().addUnreadableLink();
    desktop.queueAnswer(platform::MessageBoxOk);

    EXPECT_THROW(session().onLoginButton(), ProgramEnded);

    ASSERT_NO_FATAL_FAILURE(expectUnexpectedError(QStringLiteral("the element has no href"), 2));
    EXPECT_TRUE(desktop.sleeps.empty());
}

// The return to the login page is a one-shot: its tick requests the login page and switches it off;
// the login page's arrival enables the login button again.
TEST_F(LogoutBranch, ReturnToLoginBringsTheLoginPageBackOnce)
{
    desktop.queueAnswer(platform::MessageBoxOk);
    session().onLoginButton();
    forum.onNavigate = [this](const QString&) { forum.show().setText(forum_phrases::LoginPage); };
    events().clear();

    fire(returnToLogin);
    fire(returnToLogin);
    EXPECT_EQ(events(), QStringList{QStringLiteral("navigate:") + forumLoginUrl});
    EXPECT_FALSE(returnToLogin.isEnabled());
    EXPECT_FALSE(view.loginButtonIsEnabled);

    complete(forumLoginUrl);
    EXPECT_TRUE(view.loginButtonIsEnabled);
}

TEST_F(SessionTest, AFailingReturnToTheLoginPageShowsTheDescriptionAndEndsTheProgram)
{
    returnToLogin.setEnabled(true);
    forum.navigateFails = true;

    EXPECT_THROW(fire(returnToLogin), ProgramEnded);

    expectUnexpectedError(QStringLiteral("the address cannot be loaded"));
}

}  // namespace
}  // namespace session_tests
