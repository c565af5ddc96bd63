/*
 * Tells a failed load apart from a reply that only carries an HTTP error status, whose page still
 * counts as the answer. Failures are logged in Qt's words and come back as a reason.
 */
#include "browser/ReplyFailure.h"

#include "browser/BrowserLog.h"
#include "platform/PrintableText.h"
#include "browser/NetworkErrorReason.h"

#include <QNetworkReply>

namespace browser {

namespace {

// The error Qt reports for an HTTP error status on its own.
QNetworkReply::NetworkError errorForStatus(int status)
{
    // Other statuses follow the default: 502 or 504 give UnknownServerError, while 402 or 429 give
    // UnknownContentError.
    switch (status) {
    case 400:
    case 418:
        return QNetworkReply::ProtocolInvalidOperationError;
    case 401:
        return QNetworkReply::AuthenticationRequiredError;
    case 403:
        return QNetworkReply::ContentAccessDenied;
    case 404:
        return QNetworkReply::ContentNotFoundError;
    case 405:
        return QNetworkReply::ContentOperationNotPermittedError;
    case 407:
        return QNetworkReply::ProxyAuthenticationRequiredError;
    case 409:
        return QNetworkReply::ContentConflictError;
    case 410:
        return QNetworkReply::ContentGoneError;
    case 500:
        return QNetworkReply::InternalServerError;
    case 501:
        return QNetworkReply::OperationNotImplementedError;
    case 503:
        return QNetworkReply::ServiceUnavailableError;
    default:
        return status > 500 ? QNetworkReply::UnknownServerError : QNetworkReply::UnknownContentError;
    }
}

}  // namespace

platform::Expected<void, QString> wholeAnswer(const QNetworkReply& reply)
{
    const QNetworkReply::NetworkError error = reply.error();
    if (error == QNetworkReply::NoError)
        return {};
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // When the error is exactly the one Qt derives from that status alone, nothing else went wrong
    // and the error page arrived whole. So 404 with ContentNotFoundError passes, but 404 with any
    // other error fails.
    if (status.isValid() && status.toInt() >= 400 && error == errorForStatus(status.toInt()))
        return {};
    // Qt's own wording goes only to the debug log, made printable; the caller gets the reason
    // derived from the error code.
    qCDebug(browserLog).noquote() << "network error, in Qt's words:" << platform::printable(reply.errorString());
    return platform::failure(networkErrorReason(error));
}

}  // namespace browser
