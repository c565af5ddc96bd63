#include "SessionFixture.h"

namespace session_tests {
namespace {

const QString Sleep = QStringLiteral("sleep:3000");
const QString EnableCommand1 = QStringLiteral("command1Enabled:1");
const QString FocusText1 = QStringLiteral("focusText1");

class PageLoadTest : public SessionTest {
protected:
    QString navigateToLogin() const { return QStringLiteral("navigate:") + forumLoginUrl; }
};

TEST_F(PageLoadTest, AnEmptyPageEndsTheRunAfterTheFirstWait)
{
    forum.show().setText(QString());

    forum.complete();

    EXPECT_EQ(events(), QStringList{Sleep});
    EXPECT_FALSE(view.command1IsEnabled);
}

TEST_F(PageLoadTest, TheLoginPageEnablesCommand1AndALaterPageLeavesItEnabled)
{
    forum.show().setText(QStringLiteral("用户名 密码 ") + texts::PhraseLoginPage);
    forum.complete();
    EXPECT_EQ(events(), (QStringList{Sleep, EnableCommand1}));

    forum.show().setText(QStringLiteral("论坛首页"));
    forum.complete();
    EXPECT_TRUE(view.command1IsEnabled);
    EXPECT_EQ(events().count(EnableCommand1), 1);
}

// The page is looked at only after the wait, whatever was shown when the
// load was reported.
TEST_F(PageLoadTest, ReadsThePageShownAfterTheFirstWait)
{
    forum.unload();
    desktop.duringSleep = [this](int) {
        if (desktop.sleeps.size() == 1)
            forum.show().setText(texts::PhraseLoginPage);
    };

    forum.complete(QStringLiteral("http://forum.test/frame.html"));

    EXPECT_EQ(events(), (QStringList{Sleep, EnableCommand1}));
}

// A login the session does not track is logged out, whatever else the page shows.
TEST_F(PageLoadTest, LoggedOutWithAWelcomeLogsOutAndReturnsToTheLoginPage)
{
    FakeDocument& page = forum.show();
    page.setText(texts::PhraseWelcomeBack + QStringLiteral(" Abc ") + texts::PhraseLoginPage);
    page.addLink(QStringLiteral("http://forum.test/space.php"));
    page.addLink(forumLogoutUrl + QStringLiteral("&formhash=5"));

    forum.complete();

    EXPECT_EQ(events(), (QStringList{
                            Sleep,
                            EnableCommand1,
                            QStringLiteral("list1:http://forum.test/space.php"),
                            QStringLiteral("list1:") + forumLogoutUrl + QStringLiteral("&formhash=5"),
                            QStringLiteral("click:") + forumLogoutUrl + QStringLiteral("&formhash=5"),
                            Sleep,
                            navigateToLogin(),
                            FocusText1,
                        }));
    EXPECT_EQ(view.caption, texts::LoggedOut);
}

class WelcomeWhileTracked : public PageLoadTest, public ::testing::WithParamInterface<QString> {};

TEST_P(WelcomeWhileTracked, CausesNoScanAndNoNavigation)
{
    enterState(GetParam());
    FakeDocument& page = forum.show();
    page.setText(texts::PhraseWelcomeBack + QStringLiteral(" Abc"));
    page.addLink(forumLogoutUrl);

    forum.complete();

    EXPECT_EQ(events(), QStringList{Sleep});
}

INSTANTIATE_TEST_SUITE_P(States, WelcomeWhileTracked, ::testing::Values(texts::LoggingIn, texts::Online));

// Failing steps are skipped and failing tests count as passed.
struct FailureCase {
    const char* name;
    QString caption;
    bool text1Editable;
    void (*arrange)(FakeBrowser& forum, FakeSessionView& view, const QString& logoutUrl);
    QStringList (*expectedEvents)(const QString& logoutUrl, const QString& loginUrl);
};

class PageLoadFailure : public PageLoadTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PageLoadFailure, ContinuesWithTheNextStep)
{
    const FailureCase& row = GetParam();
    enterState(row.caption);
    view.text1IsEnabled = row.text1Editable;
    row.arrange(forum, view, forumLogoutUrl);

    forum.complete();

    EXPECT_EQ(events(), row.expectedEvents(forumLogoutUrl, forumLoginUrl));
    EXPECT_EQ(view.caption, row.caption);
    EXPECT_TRUE(desktop.messageBoxes.empty());
    EXPECT_EQ(desktop.endStatus, -1);
}

QString navigate(const QString& url)
{
    return QStringLiteral("navigate:") + url;
}

// A page greeting a member while logged out, with links added by each row.
FakeDocument& untrackedLoginPage(FakeBrowser& forum)
{
    FakeDocument& page = forum.show();
    page.setText(texts::PhraseWelcomeBack);
    return page;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, PageLoadFailure,
    ::testing::Values(
        // Without a document every text test passes: enable, then scan (no
        // link count, so no link), wait, return; the locked Text1 refuses the focus.
        FailureCase{"NoDocumentInAnyState", texts::Online, false,
                    [](FakeBrowser& forum, FakeSessionView&, const QString&) { forum.unload(); },
                    [](const QString&, const QString& login) {
                        return QStringList{Sleep, EnableCommand1, Sleep, navigate(login)};
                    }},
        FailureCase{"NoBodyClicksTheLogoutLinksInAnyState", texts::LoggingIn, false,
                    [](FakeBrowser& forum, FakeSessionView&, const QString& logout) {
                        FakeDocument& page = forum.show();
                        page.hasBody = false;
                        page.addLink(logout);
                    },
                    [](const QString& logout, const QString& login) {
                        return QStringList{Sleep,  EnableCommand1,  QStringLiteral("list1:") + logout,
                                           QStringLiteral("click:") + logout, Sleep, navigate(login)};
                    }},
        FailureCase{"EnablingCommand1Fails", texts::LoggedOut, true,
                    [](FakeBrowser& forum, FakeSessionView& view, const QString&) {
                        forum.show().setText(texts::PhraseLoginPage + texts::PhraseWelcomeBack);
                        view.command1EnableFails = true;
                    },
                    [](const QString&, const QString& login) {
                        return QStringList{Sleep, Sleep, navigate(login), FocusText1};
                    }},
        FailureCase{"LinkCountUnreadableSkipsTheScan", texts::LoggedOut, true,
                    [](FakeBrowser& forum, FakeSessionView&, const QString& logout) {
                        FakeDocument& page = untrackedLoginPage(forum);
                        page.addLink(logout);
                        page.failLinkCount();
                    },
                    [](const QString&, const QString& login) {
                        return QStringList{Sleep, Sleep, navigate(login), FocusText1};
                    }},
        // An unreadable address keeps the one read before it, and is clicked
        // when that one was a logout address.
        FailureCase{"UnreadableAddressKeepsThePreviousOne", texts::LoggedOut, true,
                    [](FakeBrowser& forum, FakeSessionView&, const QString& logout) {
                        FakeDocument& page = untrackedLoginPage(forum);
                        page.addUnreadableLink();
                        page.addLink(logout);
                        page.addUnreadableLink();
                        page.addLink(QStringLiteral("http://forum.test/index.php"));
                        page.addUnreadableLink();
                    },
                    [](const QString& logout, const QString& login) {
                        return QStringList{Sleep,
                                           QStringLiteral("list1:"),
                                           QStringLiteral("list1:") + logout,
                                           QStringLiteral("click:") + logout,
                                           QStringLiteral("list1:") + logout,
                                           QStringLiteral("click:A"),
                                           QStringLiteral("list1:http://forum.test/index.php"),
                                           QStringLiteral("list1:http://forum.test/index.php"),
                                           Sleep,
                                           navigate(login),
                                           FocusText1};
                    }},
        FailureCase{"AFailingClickGoesOnWithTheNextLink", texts::LoggedOut, true,
                    [](FakeBrowser& forum, FakeSessionView&, const QString& logout) {
                        FakeDocument& page = untrackedLoginPage(forum);
                        page.addLink(logout + QStringLiteral("&a")).clickFails = true;
                        page.addLink(logout + QStringLiteral("&b"));
                    },
                    [](const QString& logout, const QString& login) {
                        return QStringList{Sleep,
                                           QStringLiteral("list1:") + logout + QStringLiteral("&a"),
                                           QStringLiteral("click:") + logout + QStringLiteral("&a"),
                                           QStringLiteral("list1:") + logout + QStringLiteral("&b"),
                                           QStringLiteral("click:") + logout + QStringLiteral("&b"),
                                           Sleep,
                                           navigate(login),
                                           FocusText1};
                    }},
        FailureCase{"AFailingNavigationStillMovesTheFocus", texts::LoggedOut, true,
                    [](FakeBrowser& forum, FakeSessionView&, const QString&) {
                        untrackedLoginPage(forum);
                        forum.navigateFails = true;
                    },
                    [](const QString&, const QString& login) {
                        return QStringList{Sleep, Sleep, navigate(login), FocusText1};
                    }},
        FailureCase{"AFocusThatCannotMoveEndsTheRun", texts::LoggedOut, false,
                    [](FakeBrowser& forum, FakeSessionView&, const QString&) { untrackedLoginPage(forum); },
                    [](const QString&, const QString& login) { return QStringList{Sleep, Sleep, navigate(login)}; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace session_tests
