#pragma once

#include "platform/Expected.h"

#include <QByteArray>
#include <QString>

namespace browser {

// Adds certificates to those every https connection of the program trusts
// (the forum's and the maker's site's, on every thread), besides the
// system's: the PEM file `caFile` (the configuration's ca-file; empty:
// none) and, as OpenSSL programs do, the file SSL_CERT_FILE names
// (`sslCertFile`; empty: unset). Call once, before the first connection.
// Fails with why caFile cannot be used, with nothing trusted from it; an
// unusable SSL_CERT_FILE is logged and left out.
platform::Expected<void, QString> trustExtraCertificates(const QString& caFile, const QByteArray& sslCertFile);

}  // namespace browser
