/*
 * Turns Qt's network and TLS error codes into short, fixed English reasons for the log and for
 * failure messages. It also carries a reply's certificate errors from its sslErrors signal to the
 * place where its failure is described. recordCertificateErrors must be connected before the
 * signal fires. It stores the reasons, without duplicates, as a dynamic property on the reply;
 * transportFailure reads that property back and appends it to the network reason. Qt's own wording
 * goes to the debug level only.
 */
#include "browser/NetworkErrorReason.h"

#include "browser/BrowserLog.h"
#include "platform/PrintableText.h"
#include "browser/contract/WebAddress.h"

#include <QStringList>

namespace browser {

namespace {

// The reply's property that holds the reasons of its certificate errors.
constexpr const char* CertificateErrorsProperty = "quellonCertificateErrors";

}  // namespace

QString networkErrorReason(QNetworkReply::NetworkError error)
{
    using E = QNetworkReply::NetworkError;
    // The three unknown categories, and any code not listed, leave the switch and get the generic
    // form "network error N", with N the enum's number.
    switch (error) {
    case E::NoError:
        return QStringLiteral("no error");
    case E::ConnectionRefusedError:
        return QStringLiteral("connection refused");
    case E::RemoteHostClosedError:
        return QStringLiteral("the server closed the connection");
    case E::HostNotFoundError:
        return QStringLiteral("host not found");
    case E::TimeoutError:
        return QStringLiteral("the connection timed out");
    case E::OperationCanceledError:
        return QStringLiteral("cancelled");
    case E::SslHandshakeFailedError:
        return QStringLiteral("the TLS handshake failed");
    case E::TemporaryNetworkFailureError:
    // Several transient conditions of the local network share one reason.
    case E::NetworkSessionFailedError:
    case E::BackgroundRequestNotAllowedError:
        return QStringLiteral("the network is not available");
    case E::TooManyRedirectsError:
        return QStringLiteral("too many redirects");
    case E::InsecureRedirectError:
        return QStringLiteral("a redirect from https to http");
    case E::ProxyConnectionRefusedError:
        return QStringLiteral("the proxy refused the connection");
    case E::ProxyConnectionClosedError:
        return QStringLiteral("the proxy closed the connection");
    case E::ProxyNotFoundError:
        return QStringLiteral("proxy not found");
    case E::ProxyTimeoutError:
        return QStringLiteral("the proxy timed out");
    case E::ProxyAuthenticationRequiredError:
        return QStringLiteral("the proxy asks for a login");
    case E::ContentAccessDenied:
    case E::ContentOperationNotPermittedError:
        return QStringLiteral("access denied");
    case E::ContentNotFoundError:
    case E::ContentGoneError:
        return QStringLiteral("not found");
    case E::AuthenticationRequiredError:
        return QStringLiteral("the server asks for a login");
    case E::ContentReSendError:
        return QStringLiteral("the request would have to be sent again");
    case E::ContentConflictError:
        return QStringLiteral("conflict");
    case E::InternalServerError:
    case E::UnknownServerError:
        return QStringLiteral("server error");
    case E::OperationNotImplementedError:
        return QStringLiteral("not implemented by the server");
    case E::ServiceUnavailableError:
        return QStringLiteral("service unavailable");
    case E::ProtocolUnknownError:
        return QStringLiteral("unsupported protocol");
    case E::ProtocolInvalidOperationError:
        return QStringLiteral("the server refused the request");
    case E::ProtocolFailure:
        return QStringLiteral("a malformed answer, or a body that does not decompress");
    case E::UnknownNetworkError:
    case E::UnknownProxyError:
    case E::UnknownContentError:
        break;
    }
    return QStringLiteral("network error %1").arg(int(error));
}

QString certificateErrorReason(QSslError::SslError error)
{
    using E = QSslError::SslError;
    switch (error) {
    // Every failure to chain up to a trusted root shares one reason, which also points to ca-file=
    // in the configuration file.
    case E::UnableToGetIssuerCertificate:
    case E::UnableToGetLocalIssuerCertificate:
    case E::UnableToVerifyFirstCertificate:
    case E::SelfSignedCertificate:
    case E::SelfSignedCertificateInChain:
    case E::CertificateUntrusted:
    case E::InvalidCaCertificate:
        return QStringLiteral("the certificate is not signed by a trusted CA (a private CA can be added with "
                              "ca-file= in the configuration file)");
    case E::CertificateNotYetValid:
        return QStringLiteral("the certificate is not valid yet");
    case E::CertificateExpired:
        return QStringLiteral("the certificate has expired");
    case E::HostNameMismatch:
        return QStringLiteral("the certificate is for another host name");
    case E::CertificateRevoked:
        return QStringLiteral("the certificate is revoked");
    case E::CertificateSignatureFailed:
    case E::UnableToDecryptCertificateSignature:
    case E::UnableToDecodeIssuerPublicKey:
        return QStringLiteral("the certificate's signature does not verify");
    case E::NoPeerCertificate:
        return QStringLiteral("the server sent no certificate");
    // Any other SslError leaves the switch and gets the generic text with its number.
    default:
        break;
    }
    return QStringLiteral("the certificate is not acceptable (TLS error %1)").arg(int(error));
}

void recordCertificateErrors(QNetworkReply* reply)
{
    // The reply is the context object, so the connection ends with the reply. Reasons pile up
    // across emissions, and contains() keeps one copy of each: a self-signed leaf and a
    // self-signed chain give a single reason. Nothing calls ignoreSslErrors, so the handshake
    // still fails.
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [reply](const QList<QSslError>& errors) {
        QStringList reasons = reply->property(CertificateErrorsProperty).toStringList();
        for (const QSslError& error : errors) {
            qCDebug(browserLog).noquote() << "certificate error, in Qt's words:" << platform::printable(error.errorString());
            const QString reason = certificateErrorReason(error.error());
            if (!reasons.contains(reason))
                reasons.append(reason);
        }
        // Written back so that transportFailure still finds it after the reply has finished.
        reply->setProperty(CertificateErrorsProperty, reasons);
        // Worth a warning whatever comes of the load: someone may be in the way.
        qCWarning(browserLog).noquote() << "the certificate of" << addressForLog(reply->url())
                                        << "is refused:" << reasons.join(QStringLiteral("; "));
    });
}

QString transportFailure(const QNetworkReply& reply)
{
    qCDebug(browserLog).noquote() << "network error, in Qt's words:" << platform::printable(reply.errorString());
    // Example: "the TLS handshake failed: the certificate has expired; the certificate is for
    // another host name".
    QString failure = networkErrorReason(reply.error());
    const QStringList certificate = reply.property(CertificateErrorsProperty).toStringList();
    // Without recorded certificate errors, the network reason stands alone.
    if (!certificate.isEmpty())
        failure += QStringLiteral(": ") + certificate.join(QStringLiteral("; "));
    return failure;
}

}  // namespace browser
