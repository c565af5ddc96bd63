/*
 * Adds a host-to-domain rule on top of Qt's own cookie validation.
 */
#include "browser/CookieJar.h"

#include <QHostAddress>
#include <QNetworkCookie>
#include <QUrl>

namespace browser {

bool domainMatchesHost(const QString& cookieDomain, const QString& host)
{
    const QString domain = (cookieDomain.startsWith(QLatin1Char('.')) ? cookieDomain.mid(1) : cookieDomain).toLower();
    const QString lowerHost = host.toLower();
    if (domain.isEmpty())
        return false;
    if (domain == lowerHost)
        return true;
    if (!QHostAddress(lowerHost).isNull())
        return false;
    return lowerHost.endsWith(QLatin1Char('.') + domain);
}

// Both checks must pass.
bool CookieJar::validateCookie(const QNetworkCookie& cookie, const QUrl& url) const
{
    return QNetworkCookieJar::validateCookie(cookie, url) && domainMatchesHost(cookie.domain(), url.host());
}

}  // namespace browser
