#include "CapturedLog.h"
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

// The scan reads the links of the page shown when it began: a link it
// follows brings its page later, and does not change what is scanned.
TEST_F(LogoutLinkScanTest, ClickLogoutLinksScansThePageShownWhenItBegan)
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

    EXPECT_EQ(view.visitedLinks, (QStringList{forumLogoutUrl, QStringLiteral("http://old/1"), QStringLiteral("http://old/2")}));
}

// Without a page there is no link to follow.
TEST_F(LogoutLinkScanTest, ClickLogoutLinksFollowsNothingWithoutAPage)
{
    forum.show().addLink(forumLogoutUrl);
    forum.unload();

    EXPECT_EQ(scan.clickLogoutLinks(), 0);
    EXPECT_EQ(view.visitedLinks, QStringList{});
}

// Online, holding the login; the front end has asked for the logout.
class LogoutBranch : public SessionTest {
protected:
    LogoutBranch()
    {
        enterState(SessionState::Online);
        loginPageShown();
        keepAlive.setEnabled(true);
        logoutLink = forumLogoutUrl + QStringLiteral("&formhash=9f");
        forum.show().addLink(logoutLink);
    }

    QString logoutLink;
};

TEST_F(LogoutBranch, ConfirmedLogoutRunsItsStepsInOrder)
{
    bool timersOffAtClick = false;
    forum.show().addLink(logoutLink).onClick = [&] {
        timersOffAtClick = !keepAlive.isEnabled() && !loginAnswer.isEnabled() && !retry.isEnabled();
    };

    session().logOut();
    EXPECT_EQ(events(), (QStringList{
                            stateEvent(SessionState::LoggedOut),
                            loginPageEvent(LoginPage::Awaited),
                            QStringLiteral("visited:") + logoutLink,
                            QStringLiteral("click:") + logoutLink,
                        }));
    EXPECT_TRUE(settle.isEnabled()) << "the forum gets its time to answer";
    EXPECT_EQ(view.loggedOutCount, 0);

    showGuestPage();
    logoutAnswered(forumLogoutUrl);

    EXPECT_EQ(events().mid(4), (QStringList{QStringLiteral("loggedOut"), QStringLiteral("navigate:") + forumLoginUrl}));
    EXPECT_EQ(view.logoutResults, std::vector{session::LogoutResult::Confirmed});
    EXPECT_TRUE(timersOffAtClick);
    EXPECT_FALSE(keepAlive.isEnabled());
    EXPECT_FALSE(settle.isEnabled());
}

// Only a guest's page after the logout confirms it; whatever else came is
// reported for what it is, and the login page is loaded again all the same.
enum class LogoutAnswer { GuestPage, MemberPageStill, NoAnswer, EmptyPage, NoLogoutLink };

struct LogoutAnswerCase {
    const char* name;
    LogoutAnswer answer;
    session::LogoutResult result;
};

class LogoutAnswerJudged : public LogoutBranch, public ::testing::WithParamInterface<LogoutAnswerCase> {};

TEST_P(LogoutAnswerJudged, ReportsWhetherTheLogoutTook)
{
    if (GetParam().answer == LogoutAnswer::NoLogoutLink)
        forum.show().addLink(QStringLiteral("http://forum.test/index.php"));
    session().logOut();
    switch (GetParam().answer) {
    case LogoutAnswer::GuestPage:
        showGuestPage();
        logoutAnswered();
        break;
    case LogoutAnswer::MemberPageStill:
        forum.show().setText(Phrases.welcomeBack + QStringLiteral(" Abc"));
        logoutAnswered();
        break;
    case LogoutAnswer::NoAnswer:
        for (int wait = 0; wait < 10 && settle.isEnabled(); ++wait)
            settle.fire();
        break;
    case LogoutAnswer::EmptyPage:
        forum.show().setText(QString());
        logoutAnswered();
        break;
    case LogoutAnswer::NoLogoutLink:
        break;
    }

    EXPECT_EQ(view.logoutResults, std::vector{GetParam().result});
    EXPECT_EQ(view.state, SessionState::LoggedOut);
    EXPECT_EQ(events().last(), QStringLiteral("navigate:") + forumLoginUrl);
    EXPECT_FALSE(settle.isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, LogoutAnswerJudged,
    ::testing::Values(LogoutAnswerCase{"GuestPage", LogoutAnswer::GuestPage, session::LogoutResult::Confirmed},
                      LogoutAnswerCase{"MemberPageStill", LogoutAnswer::MemberPageStill,
                                       session::LogoutResult::NotConfirmed},
                      LogoutAnswerCase{"NoAnswer", LogoutAnswer::NoAnswer, session::LogoutResult::Unanswered},
                      LogoutAnswerCase{"EmptyPage", LogoutAnswer::EmptyPage, session::LogoutResult::Unanswered},
                      LogoutAnswerCase{"NoLogoutLink", LogoutAnswer::NoLogoutLink,
                                       session::LogoutResult::NoLogoutLink}),
    [](const auto& info) { return std::string(info.param.name); });

// The one warning of a logout not confirmed names the key to check: the
// logout link when the member is still shown, the guest phrases when the
// page shows neither sign.
struct UnconfirmedCase {
    const char* name;
    QString answer;
    QString key;
};

class UnconfirmedLogout : public LogoutBranch, public ::testing::WithParamInterface<UnconfirmedCase> {};

TEST_P(UnconfirmedLogout, NamesTheKeyToCheckOnce)
{
    testing_support::CapturedLog log;
    session().logOut();
    forum.show().setText(GetParam().answer);
    logoutAnswered();

    EXPECT_EQ(view.logoutResults, std::vector{session::LogoutResult::NotConfirmed});
    EXPECT_EQ(log.linesWith(QStringLiteral("logout not confirmed")).size(), 1) << log.lines().join(u'\n').toStdString();
    EXPECT_EQ(log.linesWith(GetParam().key).size(), 1) << log.lines().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Answers, UnconfirmedLogout,
    ::testing::Values(UnconfirmedCase{"MemberStillShown", Phrases.welcomeBack + QStringLiteral(" Abc"),
                                      QStringLiteral("check logout-link")},
                      UnconfirmedCase{"NeitherSign", QStringLiteral("您已退出论坛"), QStringLiteral("check guest-phrases")}),
    [](const auto& info) { return std::string(info.param.name); });

// A slow forum: an answer that comes after the first 3 s still counts.
TEST_F(LogoutBranch, AnAnswerThatComesLateIsWaitedFor)
{
    session().logOut();
    settle.fire();
    EXPECT_TRUE(settle.isEnabled());
    EXPECT_EQ(view.loggedOutCount, 0);

    showGuestPage();
    logoutAnswered();

    EXPECT_EQ(view.logoutResults, std::vector{session::LogoutResult::Confirmed});
}

// After the logout, the login page's arrival enables the login button again.
TEST_F(LogoutBranch, TheLoginPageComesBackAfterTheLogout)
{
    session().logOut();
    EXPECT_FALSE(view.loginButtonIsEnabled);
    showGuestPage();
    logoutAnswered();

    forum.show().setText(Phrases.loginPage);
    complete(forumLoginUrl);

    EXPECT_TRUE(view.loginButtonIsEnabled);
    EXPECT_EQ(view.state, SessionState::LoggedOut);
}

TEST_F(SessionTest, AFailingReturnToTheLoginPageShowsTheDescriptionAndEndsTheProgram)
{
    enterState(SessionState::Online);
    forum.show().addLink(forumLogoutUrl);
    session().logOut();
    forum.navigateFails = true;
    showGuestPage();
    load();

    EXPECT_THROW(settle.fire(), ProgramEnded);

    expectUnexpectedError(QStringLiteral("the address cannot be loaded"));
}

// On the way out (the exit confirmation, a stop signal, the service's
// stop): a login being made, held or restored is logged out and given the
// forum's answer time; none at all sends nothing and is over at once.
struct LogOutNowCase {
    SessionState state;
    bool loggedOut;
};

class LogOutNow : public SessionTest, public ::testing::WithParamInterface<LogOutNowCase> {};

TEST_P(LogOutNow, ClicksTheLogoutLinkAndWaitsUnlessLoggedOut)
{
    enterState(GetParam().state);
    forum.show().addLink(forumLogoutUrl);
    std::vector<session::LogoutResult> done;

    session().logOutNow([&](session::LogoutResult result) { done.push_back(result); });

    if (!GetParam().loggedOut) {
        EXPECT_EQ(done, std::vector{session::LogoutResult::NothingToEnd});
        EXPECT_EQ(events(), QStringList{});
        return;
    }
    EXPECT_EQ(events(), (QStringList{QStringLiteral("visited:") + forumLogoutUrl, QStringLiteral("click:") + forumLogoutUrl}));
    EXPECT_TRUE(done.empty()) << "not before the forum had its time to answer";
    showGuestPage();
    logoutAnswered();
    EXPECT_EQ(done, std::vector{session::LogoutResult::Confirmed});
    EXPECT_EQ(view.state, SessionState::LoggedOut);
}

INSTANTIATE_TEST_SUITE_P(States, LogOutNow,
                         ::testing::Values(LogOutNowCase{SessionState::LoggedOut, false},
                                           LogOutNowCase{SessionState::LoggingIn, true},
                                           LogOutNowCase{SessionState::Online, true},
                                           LogOutNowCase{SessionState::Reconnecting, true},
                                           LogOutNowCase{SessionState::Verifying, true}));

// The page the forum answers the logout with shows it to a guest. That is
// the logout the session made itself, not a drop: no outcome is reported,
// no new login is started, and no timer reloads or judges the page any more.
class AfterLogOutNow : public SessionTest, public ::testing::WithParamInterface<SessionState> {};

TEST_P(AfterLogOutNow, TheLogoutsOwnGuestPageIsNoDrop)
{
    enterState(GetParam());
    keepAlive.setEnabled(true);
    loginAnswer.setEnabled(true);
    forum.show().addLink(forumLogoutUrl);
    session().logOutNow([](session::LogoutResult) {});
    events().clear();

    showGuestPage();
    logoutAnswered(QStringLiteral("http://forum.test/index.php"));
    fire(loginAnswer);
    fire(keepAlive);

    EXPECT_TRUE(view.outcomes.empty()) << "first outcome: " << describe(view.outcomes.front().kind);
    EXPECT_TRUE(events().filter(QStringLiteral("navigate:")).isEmpty()) << events().join(u' ').toStdString();
    EXPECT_FALSE(keepAlive.isEnabled());
    EXPECT_FALSE(loginAnswer.isEnabled());
}

INSTANTIATE_TEST_SUITE_P(States, AfterLogOutNow,
                         ::testing::Values(SessionState::LoggingIn, SessionState::Online, SessionState::Reconnecting));

// A stop acts at once: a page that is settling is not judged first, and a
// second stop changes nothing.
TEST_F(SessionTest, LogOutNowActsAtOnceAndOnlyOnce)
{
    enterState(SessionState::Online);
    forum.show().addLink(forumLogoutUrl);
    load();
    ASSERT_TRUE(settle.isEnabled());
    int calls = 0;

    session().logOutNow([&](session::LogoutResult) { ++calls; });
    session().logOutNow([&](session::LogoutResult) { calls += 100; });
    EXPECT_TRUE(events().contains(QStringLiteral("click:") + forumLogoutUrl));

    showGuestPage();
    logoutAnswered();
    EXPECT_EQ(calls, 1);
}

// The user's logout under way ends the run once it is answered.
TEST_F(LogoutBranch, LogOutNowDuringTheUsersLogoutWaitsForItsAnswer)
{
    session().logOut();
    int calls = 0;
    session().logOutNow([&](session::LogoutResult result) {
        ++calls;
        EXPECT_EQ(result, session::LogoutResult::Confirmed);
    });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(events().count(QStringLiteral("click:") + logoutLink), 1);

    showGuestPage();
    logoutAnswered();
    EXPECT_EQ(calls, 1);
}

TEST_F(SessionTest, LogOutNowWithoutAPageEndsAtOnceUnconfirmed)
{
    enterState(SessionState::Online);
    forum.unload();
    std::vector<session::LogoutResult> done;

    session().logOutNow([&](session::LogoutResult result) { done.push_back(result); });

    EXPECT_EQ(done, std::vector{session::LogoutResult::NoLogoutLink});
}

}  // namespace
}  // namespace session_tests
