#pragma once

#include <QNetworkCookieJar>

namespace browser {

// The browser's in-memory cookie jar. On top of Qt's checks it keeps a
// server from setting a cookie for a domain it is not part of: the Domain
// attribute must be the host itself or a name the host ends in, and a host
// given as an IP address can set cookies only for itself (Qt accepts
// "Domain=.0.0.1" from 127.0.0.1, which would then go to 10.0.0.1 too).
class CookieJar final : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;

protected:
    bool validateCookie(const QNetworkCookie& cookie, const QUrl& url) const override;
};

// The rule above on its own: whether a cookie with this domain (as Qt
// normalises it: a leading dot when the attribute was given) may come from host.
bool domainMatchesHost(const QString& cookieDomain, const QString& host);

}  // namespace browser
