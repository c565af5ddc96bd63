#include "platform/Settings.h"

#include "BuildConfig.h"

namespace platform {

Settings Settings::forHosts(const QString& forumHost, const QString& makerHost)
{
    const QString forum = QStringLiteral("http://") + forumHost;
    const QString maker = QStringLiteral("http://") + makerHost;
    return Settings{
        .ForumLoginUrl = forum + QStringLiteral("/logging.php?action=login"),
        .ForumLogoutUrl = forum + QStringLiteral("/logging.php?action=logout"),
        .MakerHomeUrl = maker,
        .AdPageUrl = maker + QStringLiteral("/Advertising.htm"),
        .VersionFileUrl = maker + QStringLiteral("/version/quellon-online.txt"),
    };
}

Settings Settings::builtIn()
{
    return forHosts(QString::fromUtf16(buildconfig::ForumHost), QString::fromUtf16(buildconfig::MakerHost));
}

}  // namespace platform
