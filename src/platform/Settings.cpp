#include "platform/Settings.h"

#include "BuildConfig.h"

namespace platform {

Sites Sites::builtIn()
{
    return Sites{
        .forum = QStringLiteral("http://") + QString::fromUtf16(buildconfig::ForumHost),
        .maker = QStringLiteral("http://") + QString::fromUtf16(buildconfig::MakerHost),
    };
}

Settings Settings::forSites(const Sites& sites)
{
    // MakerHomeUrl is the bare maker site, so AdPageUrl and VersionFileUrl both start with it.
    return Settings{
        .ForumLoginUrl = sites.forum + QStringLiteral("/logging.php?action=login"),
        .ForumLogoutUrl = sites.forum + QStringLiteral("/logging.php?action=logout"),
        .MakerHomeUrl = sites.maker,
        .AdPageUrl = sites.maker + QStringLiteral("/Advertising.htm"),
        .VersionFileUrl = sites.maker + QStringLiteral("/version/quellon-online.txt"),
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

}  // namespace platform
