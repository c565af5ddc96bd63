#include "SessionFixture.h"

namespace session_tests {
namespace {

// ClickLogoutLinks: which addresses count as the forum's logout link.
struct LinkCase {
    const char* name;
    QString (*address)(const QString& logoutUrl);
    bool clicked;
};

// The scan on its own, as every logout runs it.
class LogoutLinkScanTest : public SessionTest {
protected:
    session::LogoutLinkScan scan{view, forum, forumLogoutUrl};
};

class LogoutLinkMatch : public LogoutLinkScanTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LogoutLinkMatch, IsClickedOnlyForAnExactPrefix)
{
    const QString address = GetParam().address(forumLogoutUrl);
    forum.show().addLink(address);

    scan.clickLogoutLinks();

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

TEST_F(LogoutLinkScanTest, ClickLogoutLinksListsEveryLinkAndClicksEachMatchInOrder)
{
    FakeDocument& page = forum.show();
    const QString first = forumLogoutUrl + QStringLiteral("&formhash=1");
    const QString second = forumLogoutUrl + QStringLiteral("&formhash=2");
    page.addLink(QStringLiteral("http://forum.test/a"));
    page.addLink(first);
    page.addLink(QStringLiteral("http://forum.test/b"));
    page.addLink(second);

    scan.clickLogoutLinks();

    EXPECT_EQ(events(), (QStringList{QStringLiteral("visited:http://forum.test/a"), QStringLiteral("visited:") + first,
                                     QStringLiteral("click:") + first, QStringLiteral("visited:http://forum.test/b"),
                                     QStringLiteral("visited:") + second, QStringLiteral("click:") + second}));
}

TEST_F(LogoutLinkScanTest, ClickLogoutLinksAppendsASecondScanAfterTheFirst)
{
    forum.show().addLink(QStringLiteral("http://forum.test/first"));
    scan.clickLogoutLinks();
    forum.show().addLink(QStringLiteral("http://forum.test/second"));
    scan.clickLogoutLinks();
    forum.show();
    scan.clickLogoutLinks();

    EXPECT_EQ(view.visitedLinks, (QStringList{QStringLiteral("http://forum.test/first"), QStringLiteral("http://forum.test/second")}));
}

// The number of links is read once; each position is read from the document
// shown at that moment.
TEST_F(LogoutLinkScanTest, ClickLogoutLinksReadsTheRemainingLinksFromADocumentAClickBrought)
{
    FakeDocument& first = forum.show();
    first.addLink(forumLogoutUrl).onClick = [this] {
        FakeDocument& next = forum.show();
        for (const char* address : {"http://n/0", "http://n/1", "http://n/2", "http://n/3"})
            next.addLink(QString::fromLatin1(address));
    };
    first.addLink(QStringLiteral("http://old/1"));
    first.addLink(QStringLiteral("http://old/2"));

    scan.clickLogoutLinks();

    EXPECT_EQ(view.visitedLinks, (QStringList{forumLogoutUrl, QStringLiteral("http://n/1"), QStringLiteral("http://n/2")}));
}

// Run by the exit path under its own guard: a failing step throws.
TEST_F(LogoutLinkScanTest, ClickLogoutLinksStopsAtTheFirstFailingStep)
{
    FakeDocument& page = forum.show();
    page.addLink(QStringLiteral("http://forum.test/a"));
    page.addUnreadableLink();
    page.addLink(forumLogoutUrl);

    EXPECT_THROW(scan.clickLogoutLinks(), browser::Error);
    EXPECT_EQ(view.visitedLinks, QStringList{QStringLiteral("http://forum.test/a")});

    forum.unload();
    EXPECT_THROW(scan.clickLogoutLinks(), browser::Error);
}

// Online, holding the login; the front end has asked for the logout.
class LogoutBranch : public SessionTest {
protected:
    LogoutBranch()
    {
        enterState(SessionState::Online);
        loginPageShown();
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

    session().logOut();

    EXPECT_EQ(events(), (QStringList{
                            stateEvent(SessionState::LoggedOut),
                            loginPageEvent(LoginPage::Awaited),
                            QStringLiteral("visited:") + logoutLink,
                            QStringLiteral("click:") + logoutLink,
                            QStringLiteral("sleep:3000"),
                            QStringLiteral("loggedOut"),
                        }));
    EXPECT_TRUE(timersOffAtClick);
    EXPECT_FALSE(returnToLoginOnAtClick);
    EXPECT_TRUE(returnToLoginOnDuringWait);
    EXPECT_FALSE(keepAlive.isEnabled());
    EXPECT_FALSE(outcomePoll.isEnabled());
}

TEST_F(LogoutBranch, APageWithoutALogoutLinkStillEndsLoggedOut)
{
    forum.show().addLink(QStringLiteral("http://forum.test/index.php"));

    session().logOut();

    EXPECT_EQ(view.state, SessionState::LoggedOut);
    EXPECT_EQ(view.loggedOutCount, 1);
    EXPECT_TRUE(returnToLogin.isEnabled());
    EXPECT_FALSE(events().join(QLatin1Char('\n')).contains(QStringLiteral("click:")));
}

TEST_F(LogoutBranch, AFailingScanShowsTheDescriptionAndEndsTheProgram)
{
    forum.show().addUnreadableLink();

    EXPECT_THROW(platform::runGuarded(desktop, [this] { session().logOut(); }), ProgramEnded);

    ASSERT_NO_FATAL_FAILURE(expectUnexpectedError(QStringLiteral("the element has no href")));
    EXPECT_TRUE(desktop.sleeps.empty());
}

// The return to the login page is a one-shot: its tick requests the login page and switches it off;
// the login page's arrival enables the login button again.
TEST_F(LogoutBranch, ReturnToLoginBringsTheLoginPageBackOnce)
{
    session().logOut();
    forum.onNavigate = [this](const QString&) { forum.show().setText(Phrases.loginPage); };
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

// On the way out (the exit confirmation, a stop signal, the service's
// stop): a login being made, held or restored is logged out and given the
// forum's answer time; none at all sends nothing.
struct LogOutNowCase {
    SessionState state;
    bool loggedOut;
};

class LogOutNow : public SessionTest, public ::testing::WithParamInterface<LogOutNowCase> {};

TEST_P(LogOutNow, ClicksTheLogoutLinkAndWaitsUnlessLoggedOut)
{
    enterState(GetParam().state);
    forum.show().addLink(forumLogoutUrl);

    EXPECT_EQ(session().logOutNow(), std::nullopt);

    const QStringList expected = GetParam().loggedOut
                                     ? QStringList{QStringLiteral("visited:") + forumLogoutUrl,
                                                   QStringLiteral("click:") + forumLogoutUrl, QStringLiteral("sleep:3000")}
                                     : QStringList{};
    EXPECT_EQ(events(), expected);
}

INSTANTIATE_TEST_SUITE_P(States, LogOutNow,
                         ::testing::Values(LogOutNowCase{SessionState::LoggedOut, false},
                                           LogOutNowCase{SessionState::LoggingIn, true},
                                           LogOutNowCase{SessionState::Online, true},
                                           LogOutNowCase{SessionState::Reconnecting, true}));

// The page the forum answers the logout with shows it to a guest. That is
// the logout the session made itself, not a drop: nothing is reported, no
// new login is started, and no timer reloads or judges the page any more.
class AfterLogOutNow : public SessionTest, public ::testing::WithParamInterface<SessionState> {};

TEST_P(AfterLogOutNow, TheLogoutsOwnGuestPageIsNoDrop)
{
    enterState(GetParam());
    keepAlive.setEnabled(true);
    outcomePoll.setEnabled(true);
    forum.show().addLink(forumLogoutUrl);
    ASSERT_EQ(session().logOutNow(), std::nullopt);
    events().clear();

    FakeDocument& guestPage = forum.show();
    guestPage.setText(QStringLiteral("游客: 登录 | 注册"));
    guestPage.addLink(forumLoginUrl);
    complete(QStringLiteral("http://forum.test/index.php"));
    fire(outcomePoll);
    desktop.clock += 600;
    fire(outcomePoll);
    fire(keepAlive);

    EXPECT_TRUE(view.outcomes.empty()) << "first outcome: " << describe(view.outcomes.front().kind);
    EXPECT_TRUE(events().filter(QStringLiteral("navigate:")).isEmpty()) << events().join(u' ').toStdString();
    EXPECT_TRUE(events().filter(QStringLiteral("state:")).isEmpty()) << events().join(u' ').toStdString();
    EXPECT_FALSE(keepAlive.isEnabled());
    EXPECT_FALSE(outcomePoll.isEnabled());
}

INSTANTIATE_TEST_SUITE_P(States, AfterLogOutNow,
                         ::testing::Values(SessionState::LoggingIn, SessionState::Online, SessionState::Reconnecting));

TEST_F(SessionTest, LogOutNowSaysWhyTheLinksCouldNotBeClickedAndSkipsTheWait)
{
    enterState(SessionState::Online);
    forum.unload();

    EXPECT_EQ(session().logOutNow(), QStringLiteral("no document is loaded"));
    EXPECT_TRUE(desktop.sleeps.empty());
}

}  // namespace
}  // namespace session_tests
