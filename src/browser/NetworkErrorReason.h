#pragma once

#include <QList>
#include <QNetworkReply>
#include <QSslError>
#include <QString>

namespace browser {

// Short English reasons for what Qt reports in its own, possibly
// translated, words: a reply's network error and a certificate's error.
// The log says these; Qt's text goes to the debug level only.
QString networkErrorReason(QNetworkReply::NetworkError error);
QString certificateErrorReason(QSslError::SslError error);

// Remembers the certificate errors a reply meets, so that the failure of
// its TLS handshake can say why (see transportFailure). Call right after
// the request is sent. The errors are never ignored.
void recordCertificateErrors(QNetworkReply* reply);

// Why a reply ended without an HTTP answer (refused, unknown host, TLS
// handshake, reset), with the certificate errors recorded for it.
QString transportFailure(const QNetworkReply& reply);

}  // namespace browser
