#include "config/Settings.h"

#include <gtest/gtest.h>

using config::Settings;

TEST(Settings, ComposesTheFiveAddressesFromTheTwoHosts)
{
    const Settings s = Settings::forHosts(QStringLiteral("bbs.example.org"), QStringLiteral("maker.example.org:8080"));
    EXPECT_EQ(s.ForumLoginUrl, QStringLiteral("http://bbs.example.org/logging.php?action=login"));
    EXPECT_EQ(s.ForumLogoutUrl, QStringLiteral("http://bbs.example.org/logging.php?action=logout"));
    EXPECT_EQ(s.MakerHomeUrl, QStringLiteral("http://maker.example.org:8080"));
    EXPECT_EQ(s.AdPageUrl, QStringLiteral("http://maker.example.org:8080/Advertising.htm"));
    EXPECT_EQ(s.VersionFileUrl, QStringLiteral("http://maker.example.org:8080/version/quellon-online.txt"));
}

TEST(Settings, BuiltInAddressesComeFromTheConfiguredHosts)
{
    const Settings s = Settings::builtIn();
    EXPECT_TRUE(s.ForumLoginUrl.startsWith(QStringLiteral("http://")));
    EXPECT_TRUE(s.ForumLoginUrl.endsWith(QStringLiteral("/logging.php?action=login")));
    EXPECT_FALSE(s.MakerHomeUrl.endsWith(QLatin1Char('/')));
    EXPECT_EQ(s.VersionFileUrl, s.MakerHomeUrl + QStringLiteral("/version/quellon-online.txt"));
}

TEST(Settings, AnHttpsForumWithAPathGivesHttpsAddressesUnderThatPath)
{
    const Settings s = Settings::forSites(config::Sites{.forum = QStringLiteral("https://example.org/bbs"),
                                                          .maker = QStringLiteral("https://maker.example.org")});
    EXPECT_EQ(s.ForumLoginUrl, QStringLiteral("https://example.org/bbs/logging.php?action=login"));
    EXPECT_EQ(s.ForumLogoutUrl, QStringLiteral("https://example.org/bbs/logging.php?action=logout"));
    EXPECT_EQ(s.MakerHomeUrl, QStringLiteral("https://maker.example.org"));
    EXPECT_EQ(s.AdPageUrl, QStringLiteral("https://maker.example.org/Advertising.htm"));
    EXPECT_EQ(s.VersionFileUrl, QStringLiteral("https://maker.example.org/version/quellon-online.txt"));
}

TEST(Settings, TheForumsTwoPathsComeFromItsProfile)
{
    config::ForumProfile profile;
    profile.loginPage = QStringLiteral("member.php?mod=logging&action=login");
    profile.logoutLink = QStringLiteral("member.php?mod=logging&action=logout");
    const Settings s = Settings::forSites(config::Sites{.forum = QStringLiteral("https://example.org/bbs"),
                                                          .maker = QStringLiteral("https://maker.example.org")},
                                          profile);
    EXPECT_EQ(s.ForumLoginUrl, QStringLiteral("https://example.org/bbs/member.php?mod=logging&action=login"));
    EXPECT_EQ(s.ForumLogoutUrl, QStringLiteral("https://example.org/bbs/member.php?mod=logging&action=logout"));
    EXPECT_EQ(s.profile, profile);
    EXPECT_EQ(s.MakerHomeUrl, QStringLiteral("https://maker.example.org"));
}
