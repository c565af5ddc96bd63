#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace browser {

// Adds certificates to those every https connection of the program trusts
// (the forum's and the maker's site's, on every thread), besides the
// system's: the PEM file `caFile` (the configuration's ca-file; empty:
// none) and, as OpenSSL programs do, the file SSL_CERT_FILE names
// (`sslCertFile`; empty: unset). Call once, before the first connection.
// Returns why caFile cannot be used, with nothing trusted from it; an
// unusable SSL_CERT_FILE is logged and left out.
std::optional<QString> trustExtraCertificates(const QString& caFile, const QByteArray& sslCertFile);

}  // namespace browser
