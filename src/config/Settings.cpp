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
        .ForumLoginUrl = sites.forum + QLatin1Char('/') + profile.loginPage,
        .ForumLogoutUrl = sites.forum + QLatin1Char('/') + profile.logoutLink,
        .MakerHomeUrl = sites.maker,
        .AdPageUrl = sites.maker + QStringLiteral("/Advertising.htm"),
        .VersionFileUrl = sites.maker + QStringLiteral("/version/quellon-online.txt"),
        .profile = profile,
    };
}

Settings Settings::forHosts(const QString& forumHost, const QString& makerHost)
{
    return forSites(Sites{
        .forum = QStringLiteral("http://") + forumHost,
        .maker = QStringLiteral("http://") + makerHost,
    });
}

Settings Settings::builtIn()
{
    return forSites(Sites::builtIn());
}

}  // namespace config
