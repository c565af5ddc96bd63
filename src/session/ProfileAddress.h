#pragma once

#include <QUrl>

namespace session {

// Whether a link leads where a profile address (login-page, logout-link,
// composed after the forum's address) points, as a person reading both
// would say: the same scheme, host (in any case), port (an absent one is
// the scheme's default) and path, and a query that holds every parameter
// the profile's address names, with the same value, in any order and with
// any others beside them. A link with a fragment matches nothing: it goes to
// a place in a page (a "#top" resolved against a logout's own answer reads
// as the logout address), not to an action. An invalid or relative link
// matches nothing either.
bool matchesProfileAddress(const QUrl& link, const QUrl& profileAddress);

}  // namespace session
