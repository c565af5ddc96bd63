/*
 * Checks how Settings builds its five addresses from a forum site and a maker site. The login and
 * logout pages are appended under the forum's address, keeping its scheme and any path such as
 * "/bbs". The ad page and version file are appended to the maker's address, whose port is kept. A
 * profile's loginPage and logoutLink replace the default logging.php paths, and the profile is
 * stored in the settings as it was given.
 */
#include "config/Settings.h"

#include <gtest/gtest.h>

using config::Settings;

TEST(Settings, ComposesTheFiveAddressesFromTheTwoSites)
{
    // Both sites are plain hosts here; the maker's ":8080" must survive into every maker address.
    const Settings s = Settings::forSites({QStringLiteral("http://bbs.example.org"),
                                           QStringLiteral("http://maker.example.org:8080")});
    EXPECT_EQ(s.forumLoginUrl, QStringLiteral("http://bbs.example.org/logging.php?action=login"));
    EXPECT_EQ(s.forumLogoutUrl, QStringLiteral("http://bbs.example.org/logging.php?action=logout"));
    EXPECT_EQ(s.makerHomeUrl, QStringLiteral("http://maker.example.org:8080"));
    EXPECT_EQ(s.adPageUrl, QStringLiteral("http://maker.example.org:8080/Advertising.htm"));
    EXPECT_EQ(s.versionFileUrl, QStringLiteral("http://maker.example.org:8080/version/quellon-online.txt"));
}

TEST(Settings, BuiltInAddressesComeFromTheConfiguredHosts)
{
    // The built-in hosts are not spelled out in this test, so only the shape of the addresses is
    // checked: http, the default login path, and no trailing slash on the maker's home that would
    // double the "/" before "version".
    const Settings s = Settings::builtIn();
    EXPECT_TRUE(s.forumLoginUrl.startsWith(QStringLiteral("http://")));
    EXPECT_TRUE(s.forumLoginUrl.endsWith(QStringLiteral("/logging.php?action=login")));
    EXPECT_FALSE(s.makerHomeUrl.endsWith(QLatin1Char('/')));
    EXPECT_EQ(s.versionFileUrl, s.makerHomeUrl + QStringLiteral("/version/quellon-online.txt"));
}

TEST(Settings, AnHttpsForumWithAPathGivesHttpsAddressesUnderThatPath)
{
    // Designated initializers name which site is the forum, so swapping them cannot pass
    // unnoticed.
    const Settings s = Settings::forSites(config::Sites{.forum = QStringLiteral("https://example.org/bbs"),
                                                          .maker = QStringLiteral("https://maker.example.org")});
    EXPECT_EQ(s.forumLoginUrl, QStringLiteral("https://example.org/bbs/logging.php?action=login"));
    EXPECT_EQ(s.forumLogoutUrl, QStringLiteral("https://example.org/bbs/logging.php?action=logout"));
    EXPECT_EQ(s.makerHomeUrl, QStringLiteral("https://maker.example.org"));
    EXPECT_EQ(s.adPageUrl, QStringLiteral("https://maker.example.org/Advertising.htm"));
    EXPECT_EQ(s.versionFileUrl, QStringLiteral("https://maker.example.org/version/quellon-online.txt"));
}

TEST(Settings, TheForumsTwoPathsComeFromItsProfile)
{
    config::ForumProfile profile;
    profile.loginPage = QStringLiteral("member.php?mod=logging&action=login");
    profile.logoutLink = QStringLiteral("member.php?mod=logging&action=logout");
    // With a profile given, only the two forum paths change; the maker addresses are built as
    // without one.
    const Settings s = Settings::forSites(config::Sites{.forum = QStringLiteral("https://example.org/bbs"),
                                                          .maker = QStringLiteral("https://maker.example.org")},
                                          profile);
    EXPECT_EQ(s.forumLoginUrl, QStringLiteral("https://example.org/bbs/member.php?mod=logging&action=login"));
    EXPECT_EQ(s.forumLogoutUrl, QStringLiteral("https://example.org/bbs/member.php?mod=logging&action=logout"));
    EXPECT_EQ(s.profile, profile);
    EXPECT_EQ(s.makerHomeUrl, QStringLiteral("https://maker.example.org"));
}
