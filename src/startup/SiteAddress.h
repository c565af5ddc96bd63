#pragma once

#include "platform/Expected.h"

#include <QString>

namespace startup {

// Reads an address given for the forum or the maker's site (on the command
// line or in the configuration file) as the site the program's addresses are
// composed from: http or https, a host, an optional port and path. The result
// is written the way the browser writes the links it finds (host in ASCII,
// path percent-encoded, no default port, no trailing slash), so the logout
// prefix compares equal to the forum's own links. Fails with the reason when
// the text is no such address.
platform::Expected<QString, QString> readSiteAddress(const QString& text);

}  // namespace startup
