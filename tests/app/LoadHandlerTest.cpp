/*
 * Tests the start-up sequence and the centring arithmetic. centredPositionTwips is checked as a
 * pure function of the screen and window sizes in twips. LoadHandlerTest runs runLoadHandler on
 * the real window with two FakeBrowsers that append to one shared event list, so the order of
 * navigations and the start-up check can be read from it. The startupCheck callback records
 * whether both browsers were silent and whether the window was visible at that moment. A check
 * that ends the program must leave the window hidden.
 */
#include "FakeBrowser.h"
#include "FrmhomeFixture.h"
#include "app/LoadHandler.h"
#include "app/WindowTexts.h"
#include "config/Settings.h"

#include <QLabel>
#include <QPushButton>

using testing_support::FakeBrowser;

namespace {

// The screen and window sizes with the expected top-left corner, all in twips.
struct CentringCase {
    const char* what;
    QSizeF screenTwips;
    QSizeF windowTwips;
    QPointF topLeftTwips;
};

class CentredPosition : public ::testing::TestWithParam<CentringCase> {};

TEST_P(CentredPosition, PutsTheWindowInTheMiddleOfTheWholeScreen)
{
    const CentringCase& c = GetParam();
    // Each axis gives (screen - window) / 2. In the first row, (15360 - 4575) / 2 = 5392.5 and
    // (11520 - 5715) / 2 = 2902.5. In the second, (3000 - 4575) / 2 = -787.5 and (3000 - 5715) / 2
    // = -1357.5: negative places are not clamped.
    EXPECT_EQ(app::centredPositionTwips(c.screenTwips, c.windowTwips), c.topLeftTwips) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CentredPosition,
    ::testing::Values(
        // 1024 x 768 pixels at 15 twips per pixel; half twips stay.
        CentringCase{"1024x768", QSizeF(15360, 11520), QSizeF(4575, 5715), QPointF(5392.5, 2902.5)},
        CentringCase{"screen smaller than the window", QSizeF(3000, 3000), QSizeF(4575, 5715),
                     QPointF(-787.5, -1357.5)}));

// The start-up sequence on a real window with fake browsers; the start-up
// check records what the world looked like when it ran.
class LoadHandlerTest : public FrmhomeFixture {
public:
    // Shared by both browsers and the start-up check, so one list shows their relative order.
    QStringList events;
    FakeBrowser forum{events};
    FakeBrowser advertising{events};
    // Two sites: the first for the forum, the second for the maker; the expected navigations and
    // the home-page label are built from them.
    config::Settings settings = config::Settings::forSites({QStringLiteral("http://forum.test"),
                                                            QStringLiteral("http://maker.test")});
    // Both start at the opposite of what the tests expect, so a check that never ran fails them.
    bool silentAtCheck = false;
    bool visibleAtCheck = true;

    void runLoad()
    {
        app::runLoadHandler(app::LoadContext{
            .window = window,
            .forum = forum,
            .advertising = advertising,
            .settings = settings,
            .startupCheck =
                [this] {
                    events.append(QStringLiteral("startup check"));
                    silentAtCheck = forum.isSilent() && advertising.isSilent();
                    visibleAtCheck = window.isVisible();
                },
        });
    }
};

TEST_F(LoadHandlerTest, WritesTheInformationPanelWithItsFinalTexts)
{
    runLoad();
    // Each label must hold its prefix followed by its value. The home-page line takes its address
    // from the settings' second site.
    const std::pair<const char*, QString> expected[] = {
        {"lblTitle", QStringLiteral("名称 【Quellon挂机】")},
        {"lblversion", QStringLiteral("版本 1.0.0")},
        {"lblmsg1", QStringLiteral("功能 增加Quellon会员在线时间,加快升级速度.")},
        {"lblmsg2(0)", QStringLiteral("设计 Tesselin软件工作室")},
        {"lblmsg2(1)", QStringLiteral("发布 Tesselin软件工作室 Quellon技术论坛")},
        {"lblmsg2(2)", QStringLiteral("主页 http://maker.test")},
    };
    for (const auto& [name, text] : expected) {
        auto* label = control<QLabel>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), text) << name;
    }
}

TEST_F(LoadHandlerTest, LocksTheLoginButtonAndStartsBothBrowsersBeforeTheCheck)
{
    runLoad();
    auto* command1 = control<QPushButton>(QStringLiteral("Command1"));
    ASSERT_NE(command1, nullptr);
    EXPECT_FALSE(command1->isEnabled());
    // Disabled and captioned with the logged-out text: the button waits until the login page is
    // shown.
    EXPECT_EQ(command1->text(), texts::LoggedOut);
    // The forum's login page, then the advertising page, then the check; both navigations are
    // started before it.
    EXPECT_EQ(events, (QStringList{QStringLiteral("navigate:http://forum.test/logging.php?action=login"),
                                   QStringLiteral("navigate:http://maker.test/Advertising.htm"),
                                   QStringLiteral("startup check")}));
    EXPECT_TRUE(silentAtCheck) << "both browsers are silent before the event loop runs again";
    EXPECT_FALSE(visibleAtCheck) << "the window is shown only after the start-up check passed";
}

TEST_F(LoadHandlerTest, ACheckThatEndsTheProgramStopsTheSequenceBeforeTheWindowIsShown)
{
    app::LoadContext context{
        .window = window,
        .forum = forum,
        .advertising = advertising,
        .settings = settings,
        .startupCheck = [this] { platform.endNow(2); },
    };
    // endNow called from the check reaches the test as ProgramEnded thrown out of runLoadHandler,
    // so the steps after the check never run.
    EXPECT_THROW(app::runLoadHandler(context), testing_support::ProgramEnded);
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
