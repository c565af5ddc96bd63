#include "maker/FetchUrlText.h"

#include "maker/ResponseText.h"
#include "platform/Platform.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <memory>

namespace maker {

namespace {

// Longest the event loop waits for an event between two tests of the request:
// short enough not to overshoot the limit noticeably, long enough not to spin.
constexpr int PollMilliseconds = 10;

bool isHttp(const QUrl& url)
{
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

QNetworkRequest textRequest(const QUrl& url, const QString& cookie)
{
    QNetworkRequest request(url);
    // An empty cookie sends no Cookie header at all rather than an empty
    // one: a Cookie line needs at least one name=value pair to mean anything.
    if (!cookie.isEmpty())
        request.setRawHeader("Cookie", cookie.toUtf8());
    // Deliberately "0", not a date: servers find no valid date in it and
    // always send the whole body instead of "304 Not Modified".
    request.setRawHeader("If-Modified-Since", "0");
    return request;
}

}  // namespace

QString FetchUrlText(platform::Platform& platform, QString url, QString cookie, qint16& timeoutSeconds)
{
    if (timeoutSeconds == 0)
        timeoutSeconds = DefaultFetchTimeoutSeconds;

    // A manager of its own for this call: its cookie jar and connections go
    // away with it. The reply is declared after it so it is deleted first.
    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> reply;
    // Anything but http(s) (file:, ftp:, data:) is never requested; the wait
    // below then runs out as for a server that does not answer.
    const QUrl address(url);
    if (isHttp(address))
        reply.reset(manager.get(textRequest(address, cookie)));

    const auto finished = [&reply] { return reply && reply->isFinished(); };
    const double start = platform.nowSeconds();
    while (!finished() && platform.nowSeconds() - start <= timeoutSeconds)
        platform.processEvents(PollMilliseconds);

    if (!finished()) {
        // Given up on: close the connection now instead of letting it linger.
        if (reply)
            reply->abort();
        return {};
    }
    return decodeResponseText(reply->readAll(), reply->rawHeader("Content-Type"));
}

}  // namespace maker
