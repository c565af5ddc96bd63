#include "browser/HttpLoader.h"

#include "browser/CookieJar.h"
#include "browser/NetworkErrorReason.h"
#include "browser/NetworkHost.h"
#include "browser/ReplyFailure.h"

#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <cctype>

namespace browser {

namespace {

// The Referer a request carries, as browsers send it by default: the whole
// address (without fragment) to the same origin, only the origin to another
// one, and nothing from https to http. A form's data in an address thus
// never travels to another site.
QByteArray refererFor(const QUrl& referrer, const QUrl& target)
{
    if (!isWebAddress(referrer))
        return {};
    if (isSameOrigin(referrer, target))
        return referrer.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment).toEncoded();
    if (referrer.scheme() == QLatin1String("https") && target.scheme() != QLatin1String("https"))
        return {};
    return referrer.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
               .toEncoded()
        + '/';
}

}  // namespace

HttpLoader::HttpLoader(NetworkHost& network, EngineLimits limits, QByteArray userAgent)
    : m_network(network)
    , m_limits(limits)
    , m_userAgent(std::move(userAgent))
    , m_cookies(new CookieJar(this))
{
}

HttpLoader::~HttpLoader()
{
    endHop();
}

void HttpLoader::createDeadline()
{
    // Created on first use, on the host's thread, so that the timer belongs to it.
    m_deadline = new QTimer(this);
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("timeout: no answer within %1 seconds")
                 .arg(m_limits.transferTimeout.count() / 1000.0));
    });
}

void HttpLoader::start(quint64 loadId, const PageRequest& request)
{
    if (!m_deadline)
        createDeadline();
    endHop();
    m_loadId = loadId;
    m_redirects = 0;
    m_hop = request;
    m_deadline->start(m_limits.transferTimeout);
    if (!isWebAddress(request.url)) {
        fail(QStringLiteral("refused: only http and https addresses are loaded"));
        return;
    }
    send(request);
}

void HttpLoader::send(const PageRequest& request)
{
    QNetworkRequest networkRequest(request.url);
    networkRequest.setHeader(QNetworkRequest::UserAgentHeader, m_userAgent);
    networkRequest.setRawHeader("Accept", "text/html,application/xhtml+xml,*/*;q=0.8");
    networkRequest.setRawHeader("Accept-Language", "zh-CN,zh;q=0.9,en;q=0.5");
    // Uncompressed, so that the Content-Length is the length of the body we
    // get and can be checked (see wholeBody).
    networkRequest.setRawHeader("Accept-Encoding", "identity");
    if (const QByteArray referer = refererFor(request.referrer, request.url); !referer.isEmpty())
        networkRequest.setRawHeader("Referer", referer);
    // The manager is shared: its own cookie handling stays off, and this
    // browser's jar speaks for it.
    networkRequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    networkRequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    if (const QList<QNetworkCookie> cookies = m_cookies->cookiesForUrl(request.url); !cookies.isEmpty())
        networkRequest.setHeader(QNetworkRequest::CookieHeader, QVariant::fromValue(cookies));
    m_body.clear();
    QNetworkAccessManager& manager = m_network.manager();
    if (request.method == "POST") {
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
        m_reply = manager.post(networkRequest, request.body);
    } else {
        m_reply = manager.get(networkRequest);
    }
    m_reply->setReadBufferSize(m_limits.readBufferBytes);
    recordCertificateErrors(m_reply);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        storeCookies();
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_limits.maxResponseBytes)
            failTooLarge();
    });
    connect(m_reply, &QNetworkReply::readyRead, this, [this] { readBody(); });
    connect(m_reply, &QNetworkReply::finished, this, &HttpLoader::onReplyFinished);
}

// A browser keeps the cookies of every answer, a redirect's and a failed
// load's included, as soon as their headers are there.
void HttpLoader::storeCookies()
{
    const auto cookies = m_reply->header(QNetworkRequest::SetCookieHeader).value<QList<QNetworkCookie>>();
    if (!cookies.isEmpty())
        m_cookies->setCookiesFromUrl(cookies, m_hop.url);
}

bool HttpLoader::readBody()
{
    m_body += m_reply->readAll();
    if (m_body.size() <= m_limits.maxResponseBytes)
        return true;
    failTooLarge();
    return false;
}

void HttpLoader::onReplyFinished()
{
    const QVariant statusAttribute = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!statusAttribute.isValid()) {
        // No HTTP answer at all: refused, unknown host, TLS failure, reset.
        fail(QStringLiteral("reply error: ") + transportFailure(*m_reply));
        return;
    }
    const int status = statusAttribute.toInt();
    if (followRedirect(status))
        return;
    if (!readBody())
        return;
    // A body cut short or undecodable is not the page, whatever the status said.
    platform::Expected<void, QString> whole = wholeAnswer(*m_reply);
    if (whole)
        whole = wholeBody(status);
    if (!whole) {
        fail(QStringLiteral("reply error after status %1: %2").arg(status).arg(whole.error()));
        return;
    }
    PageResponse response;
    response.url = m_hop.url;
    response.status = status;
    response.contentType = m_reply->rawHeader("Content-Type");
    response.body = std::move(m_body);
    complete(std::move(response));
}

// Qt Network sometimes takes a connection the server closed for the end of
// the body, short of its Content-Length, so the length is checked here. A
// compressed body cannot be checked (Qt drops the Content-Length of a body it
// decompresses, and then always takes a closed connection for its end), so
// the engine asks for none and refuses one sent all the same. Fails with
// the reason unless the body is whole as far as the answer tells.
platform::Expected<void, QString> HttpLoader::wholeBody(int status) const
{
    QByteArray encoding = m_reply->rawHeader("Content-Encoding").trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity") {
        // The server's own text goes into a log line: letters, digits and dashes only.
        encoding.removeIf([](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '-'; });
        return platform::failure(QStringLiteral("a compressed body (%1), which was not asked for")
                                     .arg(QString::fromLatin1(encoding.left(32))));
    }
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (!length.isValid() || status == 204 || status == 304 || m_body.size() == length.toLongLong())
        return {};
    return platform::failure(
        QStringLiteral("the body ended after %1 of its %2 bytes").arg(m_body.size()).arg(length.toLongLong()));
}

// Follows a 3xx answer with a Location the way browsers do: 301/302 turn a
// POST into a GET, 303 turns anything into a GET, 307/308 keep the method
// and the body. Returns false when the answer is not a redirect to follow,
// in which case it is the document.
bool HttpLoader::followRedirect(int status)
{
    const bool keepsMethod = status == 307 || status == 308;
    const bool becomesGet = status == 303 || ((status == 301 || status == 302) && m_hop.method == "POST");
    const QByteArray location = m_reply->rawHeader("Location");
    if (!(keepsMethod || becomesGet || status == 301 || status == 302) || location.isEmpty())
        return false;

    if (++m_redirects > m_limits.maxRedirects) {
        fail(QStringLiteral("redirect loop: more than %1 redirects").arg(m_limits.maxRedirects));
        return true;
    }
    PageRequest next = m_hop;
    next.url = m_hop.url.resolved(QUrl::fromEncoded(location.trimmed(), QUrl::TolerantMode));
    if (!next.url.hasFragment() && m_hop.url.hasFragment())
        next.url.setFragment(m_hop.url.fragment());
    if (becomesGet) {
        next.method = QByteArrayLiteral("GET");
        next.body.clear();
        next.contentType.clear();
    }
    dropReply();
    if (becomesGet)
        wipeBody(m_hop);
    if (!isWebAddress(next.url)) {
        fail(QStringLiteral("refused: a redirect to an address that is not http or https"));
        return true;
    }
    // A form's data (a password, maybe) goes only where the form sent it.
    if (next.method == "POST" && !isSameOrigin(next.url, m_hop.url)) {
        fail(QStringLiteral("refused: a %1 redirect would send the form to another site").arg(status));
        return true;
    }
    m_hop = next;
    send(next);
    return true;
}

void HttpLoader::fail(const QString& why)
{
    PageResponse response;
    response.url = m_hop.url;
    response.failure = why;
    complete(std::move(response));
}

void HttpLoader::failTooLarge()
{
    fail(QStringLiteral("too large: more than %1 bytes").arg(m_limits.maxResponseBytes));
}

void HttpLoader::complete(PageResponse response)
{
    m_deadline->stop();
    endHop();
    m_body.clear();
    m_body.squeeze();
    Q_EMIT finished(m_loadId, response);
}

void HttpLoader::endHop()
{
    dropReply();
    wipeBody(m_hop);
}

void HttpLoader::dropReply()
{
    if (!m_reply)
        return;
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

}  // namespace browser
