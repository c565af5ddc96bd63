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

    session.ClickLogoutLinks();

    EXPECT_EQ(view.list1, QStringList{address});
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

    session.ClickLogoutLinks();

    EXPECT_EQ(events(), (QStringList{QStringLiteral("list1:http://forum.test/a"), QStringLiteral("list1:") + first,
                                     QStringLiteral("click:") + first, QStringLiteral("list1:http://forum.test/b"),
                                     QStringLiteral("list1:") + second, QStringLiteral("click:") + second}));
}

TEST_F(SessionTest, ClickLogoutLinksAppendsASecondScanAfterTheFirst)
{
    forum.show().addLink(QStringLiteral("http://forum.test/first"));
    session.ClickLogoutLinks();
    forum.show().addLink(QStringLiteral("http://forum.test/second"));
    session.ClickLogoutLinks();
    forum.show();
    session.ClickLogoutLinks();

    EXPECT_EQ(view.list1, (QStringList{QStringLiteral("http://forum.test/first"), QStringLiteral("http://forum.test/second")}));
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

    session.ClickLogoutLinks();

    EXPECT_EQ(view.list1, (QStringList{forumLogoutUrl, QStringLiteral("http://n/1"), QStringLiteral("http://n/2")}));
}

// Run by the exit path under its own guard: a failing step throws.
TEST_F(SessionTest, ClickLogoutLinksStopsAtTheFirstFailingStep)
{
    FakeDocument& page = forum.show();
    page.addLink(QStringLiteral("http://forum.test/a"));
    page.addUnreadableLink();
    page.addLink(forumLogoutUrl);

    EXPECT_THROW(session.ClickLogoutLinks(), browser::Error);
    EXPECT_EQ(view.list1, QStringList{QStringLiteral("http://forum.test/a")});

    forum.unload();
    EXPECT_THROW(session.ClickLogoutLinks(), browser::Error);
}

// Online, with the account name and password in the boxes.
class LogoutBranch : public SessionTest {
protected:
    LogoutBranch()
    {
        enterState(texts::Online);
        view.command1IsEnabled = true;
        view.text1IsEnabled = false;
        view.text2IsEnabled = false;
        timer2.setEnabled(true);
        timer3.setEnabled(true);
        logoutLink = forumLogoutUrl + QStringLiteral("&formhash=9f");
        forum.show().addLink(logoutLink);
    }

    QString logoutLink;
};

TEST_F(LogoutBranch, ConfirmedLogoutRunsItsStepsInOrder)
{
    bool timersOffAtClick = false;
    bool timer4OnAtClick = true;
    bool timer4OnDuringWait = false;
    forum.show().addLink(logoutLink).onClick = [&] {
        timersOffAtClick = !timer2.isEnabled() && !timer3.isEnabled();
        timer4OnAtClick = timer4.isEnabled();
    };
    desktop.duringSleep = [&](int) { timer4OnDuringWait = timer4.isEnabled(); };
    desktop.queueAnswer(platform::MessageBoxOk);

    session.onCommand1Click();

    EXPECT_EQ(events(), (QStringList{
                            QStringLiteral("messageBox:") + texts::LogoutConfirmTitle,
                            QStringLiteral("caption:") + texts::LoggedOut,
                            QStringLiteral("command1Enabled:0"),
                            QStringLiteral("text1:"),
                            QStringLiteral("text2:"),
                            QStringLiteral("list1:") + logoutLink,
                            QStringLiteral("click:") + logoutLink,
                            QStringLiteral("sleep:3000"),
                            QStringLiteral("label3:") + texts::StatusLoggedOut,
                        }));
    EXPECT_EQ(desktop.messageBoxes[0].text, texts::LogoutConfirmText);
    EXPECT_EQ(desktop.messageBoxes[0].buttons, platform::MessageButtons::OkCancel);
    EXPECT_TRUE(timersOffAtClick);
    EXPECT_FALSE(timer4OnAtClick);
    EXPECT_TRUE(timer4OnDuringWait);
    EXPECT_FALSE(timer2.isEnabled());
    EXPECT_FALSE(timer3.isEnabled());
}

TEST_F(LogoutBranch, APageWithoutALogoutLinkStillEndsLoggedOut)
{
    forum.show().addLink(QStringLiteral("http://forum.test/index.php"));
    desktop.queueAnswer(platform::MessageBoxOk);

    session.onCommand1Click();

    EXPECT_EQ(view.caption, texts::LoggedOut);
    EXPECT_EQ(view.label3, texts::StatusLoggedOut);
    EXPECT_TRUE(timer4.isEnabled());
    EXPECT_FALSE(events().join(QLatin1Char('\n')).contains(QStringLiteral("click:")));
}

// Cancel, or the box closed: nothing changes.
class LogoutCancelled : public LogoutBranch, public ::testing::WithParamInterface<int> {};

TEST_P(LogoutCancelled, ChangesNothing)
{
    desktop.queueAnswer(GetParam());

    session.onCommand1Click();

    EXPECT_EQ(events(), QStringList{QStringLiteral("messageBox:") + texts::LogoutConfirmTitle});
    EXPECT_EQ(view.caption, texts::Online);
    EXPECT_TRUE(view.command1IsEnabled);
    EXPECT_EQ(view.account, QStringLiteral("Abc"));
    EXPECT_EQ(view.password, QStringLiteral("pw"));
    EXPECT_TRUE(timer2.isEnabled());
    EXPECT_TRUE(timer3.isEnabled());
    EXPECT_FALSE(timer4.isEnabled());
    EXPECT_TRUE(view.list1.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Answers, LogoutCancelled, ::testing::Values(2 /* Cancel */, 0 /* box closed */));

TEST_F(LogoutBranch, AFailingScanShowsTheDescriptionAndEndsTheProgram)
{
    forum.show().addUnreadableLink();
    desktop.queueAnswer(platform::MessageBoxOk);

    EXPECT_THROW(session.onCommand1Click(), ProgramEnded);

    ASSERT_NO_FATAL_FAILURE(expectUnexpectedError(QStringLiteral("the element has no href"), 2));
    EXPECT_TRUE(desktop.sleeps.empty());
}

// Timer4 is a one-shot: its tick requests the login page and switches it off;
// the login page's arrival enables Command1 again.
TEST_F(LogoutBranch, Timer4BringsTheLoginPageBackOnce)
{
    desktop.queueAnswer(platform::MessageBoxOk);
    session.onCommand1Click();
    forum.onNavigate = [this](const QString&) { forum.show().setText(texts::PhraseLoginPage); };
    events().clear();

    timer4.fire();
    timer4.fire();
    EXPECT_EQ(events(), QStringList{QStringLiteral("navigate:") + forumLoginUrl});
    EXPECT_FALSE(timer4.isEnabled());
    EXPECT_FALSE(view.command1IsEnabled);

    forum.complete(forumLoginUrl);
    EXPECT_TRUE(view.command1IsEnabled);
}

TEST_F(SessionTest, AFailingReturnToTheLoginPageShowsTheDescriptionAndEndsTheProgram)
{
    timer4.setEnabled(true);
    forum.navigateFails = true;

    EXPECT_THROW(timer4.fire(), ProgramEnded);

    expectUnexpectedError(QStringLiteral("the address cannot be loaded"));
}

}  // namespace
}  // namespace session_tests
