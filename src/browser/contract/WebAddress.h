#pragma once

#include "platform/PrintableText.h"

#include <QUrl>

// What the engine and the maker fetch agree an address may be, and how an
// address appears in a log line.
namespace browser {

// Whether the engine loads addresses of this scheme: http and https only.
inline bool isWebScheme(const QUrl& url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

// An http or https address with a host: the only kind either side requests.
inline bool isWebAddress(const QUrl& url)
{
    return url.isValid() && !url.host().isEmpty() && isWebScheme(url);
}

// Same scheme, host and port.
inline bool isSameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && a.port(a.scheme() == QLatin1String("https") ? 443 : 80) == b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

// scheme://host:port, as an origin appears in a log line (a server chose
// it, so it is made printable like any outside text).
inline QString originForLog(const QUrl& url)
{
    return platform::printable(
        url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString());
}

// The address without user, query or fragment: a query or a form in the
// address may carry an account or a password, so logs never show it. The
// rest is made printable: a path may hold any character a server chose.
inline QString addressForLog(const QUrl& url)
{
    return platform::printable(url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString());
}

}  // namespace browser
