/*
 * Builds the program's addresses. builtIn gives both configured hosts an http scheme, and forSites
 * joins the sites with the profile's login and logout paths and the maker's fixed paths.
 */
#include "config/Settings.h"

#include "BuildConfig.h"

namespace config {

Sites Sites::builtIn()
{
    return Sites{
        .forum = QStringLiteral("http://") + QString::fromUtf16(buildconfig::ForumHost),
        .maker = QStringLiteral("http://") + QString::fromUtf16(buildconfig::MakerHost),
    };
}

Settings Settings::forSites(const Sites& sites, const ForumProfile& profile)
{
    return Settings{
        .forumLoginUrl = sites.forum + QLatin1Char('/') + profile.loginPage,
        .forumLogoutUrl = sites.forum + QLatin1Char('/') + profile.logoutLink,
        .makerHomeUrl = sites.maker,
        .adPageUrl = sites.maker + QStringLiteral("/Advertising.htm"),
        .versionFileUrl = sites.maker + QStringLiteral("/version/quellon-online.txt"),
        .profile = profile,
    };
}

Settings Settings::builtIn()
{
    return forSites(Sites::builtIn());
}

}  // namespace config
