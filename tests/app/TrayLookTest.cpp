// The tray icon's look for each status text, the icon drawn for it, and the
// desktop notification when the session needs the user out of sight.
#include "FrmhomeFixture.h"

#include "app/StatusTexts.h"
#include "app/TrayLook.h"

#include <QImage>

namespace {

using app::TrayLook;

struct LookCase {
    const char* name;
    QString status;
    TrayLook look;
};

class StatusLookTest : public ::testing::TestWithParam<LookCase> {};

TEST_P(StatusLookTest, EachStatusTextHasItsLook)
{
    EXPECT_EQ(app::statusLookOf(GetParam().status).look, GetParam().look);
}

INSTANTIATE_TEST_SUITE_P(
    StatusTexts, StatusLookTest,
    ::testing::Values(LookCase{"NotLoggedIn", texts::StatusNotLoggedIn, TrayLook::LoggedOut},
                      LookCase{"Incomplete", texts::StatusIncomplete, TrayLook::LoggedOut},
                      LookCase{"LoggedOut", texts::StatusLoggedOut, TrayLook::LoggedOut},
                      LookCase{"LoggingIn", texts::StatusLoggingIn, TrayLook::Working},
                      LookCase{"Reconnecting", texts::StatusReconnecting, TrayLook::Working},
                      LookCase{"ForumUnreachable", texts::StatusForumUnreachable, TrayLook::Working},
                      LookCase{"Verifying", texts::StatusVerifying, TrayLook::Working},
                      LookCase{"Online", texts::StatusOnline, TrayLook::Online},
                      LookCase{"LoginFailed", texts::StatusLoginFailed, TrayLook::NeedsYou},
                      LookCase{"AnswerNotUnderstood", texts::StatusAnswerNotUnderstood, TrayLook::NeedsYou},
                      LookCase{"PageUnrecognised", texts::StatusForumPageUnrecognised, TrayLook::NeedsYou},
                      LookCase{"LogoutNotConfirmed", texts::StatusLogoutNotConfirmed, TrayLook::NeedsYou},
                      LookCase{"UnforeseenText", QStringLiteral("something else"), TrayLook::Working}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StatusLooks, EveryLookThatNeedsTheUserSaysWhatToDo)
{
    for (const app::StatusLook& row : app::statusLooks())
        EXPECT_EQ(row.whatToDo.isEmpty(), row.look != TrayLook::NeedsYou) << row.status.toStdString();
}

class TrayStateTest : public FrmhomeFixture {
protected:
    void SetUp() override
    {
        window.show();
        window.typeCredentials(QStringLiteral("测试会员"), QStringLiteral("pw"));
    }
    void minimise() { window.setWindowState(window.windowState() | Qt::WindowMinimized); }

    // The colour of the status dot's centre in the icon the tray shows now.
    QRgb dotColour() const
    {
        const QImage image = tray.added.back().icon.pixmap(32, 32).toImage();
        return image.pixel(22, 22) & 0xffffff;
    }
};

}  // namespace

TEST_F(TrayStateTest, TheIconInTheTrayFollowsTheStatus)
{
    struct Step {
        QString status;
        QRgb dot;
    };
    const Step steps[] = {
        {texts::StatusNotLoggedIn, 0x8a8a8a},       // grey
        {texts::StatusLoggingIn, 0xf0a020},         // amber
        {texts::StatusOnline, 0x2fb344},            // the program's own green
        {texts::StatusReconnecting, 0xf0a020},
        {texts::StatusLoginFailed, 0xd93025},       // red
        {texts::StatusLoggedOut, 0x8a8a8a},
    };
    window.showStatus(texts::StatusNotLoggedIn);
    minimise();
    for (const Step& step : steps) {
        window.showStatus(step.status);
        EXPECT_EQ(dotColour(), step.dot) << step.status.toStdString();
    }
    // Only a change of look replaces the icon: six looks shown, one icon each.
    EXPECT_EQ(tray.added.size(), 6u);
    window.showStatus(texts::StatusLoggedOut);
    EXPECT_EQ(tray.added.size(), 6u);
}

TEST_F(TrayStateTest, TheWindowBackFromTheTrayTakesTheIconDownWhateverTheLook)
{
    minimise();
    window.showStatus(texts::StatusLoginFailed);
    tray.report(platform::TrayLeftDoubleClick);
    window.showStatus(texts::StatusOnline);
    EXPECT_FALSE(tray.iconShown);
    EXPECT_EQ(tray.added.size(), 2u);  // the minimising and the look that needs the user
}

// Where the window is when the session comes to need the user.
struct SightCase {
    const char* name;
    bool trayAvailable;
    bool minimised;
    bool notified;
};

class NotificationOutOfSight : public TrayStateTest, public ::testing::WithParamInterface<SightCase> {};

TEST_P(NotificationOutOfSight, IsSentOnlyWhenTheWindowCannotBeSeen)
{
    tray.available = GetParam().trayAvailable;
    if (GetParam().minimised)
        minimise();
    window.showStatus(texts::StatusLoginFailed);
    EXPECT_EQ(tray.notifications.size(), GetParam().notified ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Windows, NotificationOutOfSight,
                         ::testing::Values(SightCase{"Visible", true, false, false},
                                           SightCase{"InTheTray", true, true, true},
                                           SightCase{"MinimisedWithoutATray", false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrayStateTest, TheNotificationNamesTheAccountTheStatusAndWhatToDo)
{
    minimise();
    window.showStatus(texts::StatusForumPageUnrecognised);
    ASSERT_EQ(tray.notifications.size(), 1u);
    EXPECT_EQ(tray.notifications[0].title, QStringLiteral("【Quellon挂机】"));
    EXPECT_EQ(tray.notifications[0].text,
              QStringLiteral("测试会员: 登录页无法识别 重试中\n请检查 --forum 和配置文件[forum]的 login-page。"));
}

TEST_F(TrayStateTest, OneNotificationPerTroubleUntilTheWindowIsSeenOrTheSessionIsOnline)
{
    minimise();
    // The login page's retries show the trouble again and again.
    for (int retry = 0; retry < 3; ++retry) {
        window.showStatus(texts::StatusForumPageUnrecognised);
        window.showStatus(texts::StatusForumUnreachable);
    }
    EXPECT_EQ(tray.notifications.size(), 1u);

    window.showStatus(texts::StatusOnline);
    window.showStatus(texts::StatusLoginFailed);
    EXPECT_EQ(tray.notifications.size(), 2u);

    tray.report(platform::TrayLeftDoubleClick);
    minimise();
    window.showStatus(texts::StatusAnswerNotUnderstood);
    EXPECT_EQ(tray.notifications.size(), 3u);
}
