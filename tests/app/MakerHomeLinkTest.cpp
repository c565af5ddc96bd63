// A click on a maker line opens the maker's home page in the user's browser;
// when no browser starts, the user is told where to go instead of nothing
// happening, and the program goes on.
#include "CapturedLog.h"
#include "FakePlatform.h"
#include "app/MakerHomeLink.h"
#include "app/WindowTexts.h"

#include <gtest/gtest.h>

namespace {

const QString Home = QStringLiteral("http://www.example.org");

TEST(MakerHomeLink, OpensTheHomePageQuietlyWhenABrowserStarts)
{
    testing_support::FakePlatform platform;
    testing_support::CapturedLog log;

    app::openMakerHomeLink(platform, Home);

    EXPECT_EQ(platform.openedUrls, QStringList{Home});
    EXPECT_TRUE(platform.messageBoxes.empty());
    EXPECT_TRUE(log.linesWith(QStringLiteral("quellon.app")).isEmpty());
}

TEST(MakerHomeLink, GivenNoBrowserStartsSaysSoInTheLogAndABoxAndGoesOn)
{
    testing_support::FakePlatform platform;
    platform.browserStarts = false;
    testing_support::CapturedLog log;

    app::openMakerHomeLink(platform, Home);

    ASSERT_EQ(platform.messageBoxes.size(), 1u);
    EXPECT_EQ(platform.messageBoxes[0].text, texts::BrowserNotStartedText + Home);
    EXPECT_EQ(platform.messageBoxes[0].buttons, platform::MessageButtons::Ok);
    EXPECT_EQ(log.linesWith(QStringLiteral("quellon.app: no web browser could be started to show ") + Home).size(), 1);
    EXPECT_EQ(platform.endStatus, -1) << "a browser that does not start never ends the program";
}

}  // namespace
