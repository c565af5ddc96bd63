#include "startup/SiteAddress.h"

#include <QUrl>

namespace startup {

namespace {

int defaultPort(const QString& scheme)
{
    return scheme == QLatin1String("https") ? 443 : 80;
}

}  // namespace

std::optional<QString> readSiteAddress(const QString& text, QString* problem)
{
    const auto refuse = [problem](const QString& reason) -> std::optional<QString> {
        *problem = reason;
        return std::nullopt;
    };
    QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return refuse(QStringLiteral("not an address"));
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        return refuse(QStringLiteral("not an http:// or https:// address"));
    if (url.host().isEmpty())
        return refuse(QStringLiteral("no host"));
    if (!url.userInfo().isEmpty())
        return refuse(QStringLiteral("a user name or password does not belong in the address"));
    if (url.hasQuery() || url.hasFragment())
        return refuse(QStringLiteral("a query (?) or fragment (#) does not belong in the address"));
    if (url.port() == 0)
        return refuse(QStringLiteral("port 0"));
    if (url.port() == defaultPort(url.scheme()))
        url.setPort(-1);
    QString path = url.path(QUrl::FullyEncoded);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path, QUrl::TolerantMode);
    return url.toString(QUrl::FullyEncoded);
}

}  // namespace startup
