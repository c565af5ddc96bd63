#include "startup/SiteAddress.h"

#include <QUrl>

namespace startup {

namespace {

int defaultPort(const QString& scheme)
{
    // Any scheme other than https maps to 80; only http and https get this far.
    return scheme == QLatin1String("https") ? 443 : 80;
}

}  // namespace

platform::Expected<QString, QString> readSiteAddress(const QString& text)
{
    using platform::failure;
    QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return failure(QStringLiteral("not an address"));
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        return failure(QStringLiteral("not an http:// or https:// address"));
    if (url.host().isEmpty())
        return failure(QStringLiteral("no host"));
    if (!url.userInfo().isEmpty())
        return failure(QStringLiteral("a user name or password does not belong in the address"));
    if (url.hasQuery() || url.hasFragment())
        return failure(QStringLiteral("a query (?) or fragment (#) does not belong in the address"));
    if (url.port() == 0)
        return failure(QStringLiteral("port 0"));
    if (url.port() == defaultPort(url.scheme()))
        url.setPort(-1);
    QString path = url.path(QUrl::FullyEncoded);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path, QUrl::TolerantMode);
    return url.toString(QUrl::FullyEncoded);
}

}  // namespace startup
