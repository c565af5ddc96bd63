#include "session/ProfileAddress.h"

#include "browser/contract/WebAddress.h"

#include <QUrlQuery>

#include <algorithm>

namespace session {

namespace {

// "/" and no path at all are the same page.
QString pathOf(const QUrl& url)
{
    const QString path = url.path(QUrl::FullyDecoded);
    return path.isEmpty() ? QStringLiteral("/") : path;
}

}  // namespace

bool matchesProfileAddress(const QUrl& link, const QUrl& profileAddress)
{
    // A link to a place in a page ("#top", resolved against a logout's own
    // answer) goes nowhere a person would call logging in or out.
    if (!link.isValid() || link.isRelative() || link.hasFragment() || !browser::isSameOrigin(link, profileAddress)
        || pathOf(link) != pathOf(profileAddress))
        return false;
    const auto present = QUrlQuery(link).queryItems(QUrl::FullyDecoded);
    const auto wanted = QUrlQuery(profileAddress).queryItems(QUrl::FullyDecoded);
    return std::all_of(wanted.begin(), wanted.end(), [&present](const auto& parameter) {
        return std::find(present.begin(), present.end(), parameter) != present.end();
    });
}

}  // namespace session
