#include "maker/FetchUrlText.h"

#include "browser/NetworkErrorReason.h"
#include "browser/ReplyFailure.h"
#include "browser/WebAddress.h"
#include "maker/MakerLog.h"
#include "maker/ResponseText.h"
#include "platform/Platform.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <future>
#include <memory>

namespace maker {

namespace {

// Longest the event loop waits for an event between two tests of the request:
// short enough not to overshoot the limit noticeably, long enough not to spin.
constexpr int PollMilliseconds = 10;

// How long the caller waits for the network thread's own verdict when it
// was busy elsewhere past the limit: the answer may be in, just not seen yet.
constexpr std::chrono::milliseconds VerdictGrace{500};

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

struct Outcome {
    int status = 0;
    QByteArray body = {};
    QByteArray contentType = {};
    QString failure = {};  // empty when an answer came in whole
};

// One request on a thread of its own, so that the answer is taken in while
// the caller's thread is blocked in some handler. It enforces the size cap
// and the limit itself and settles the promise exactly once.
class Request final : public QObject {
public:
    explicit Request(std::promise<Outcome> promise)
        : m_promise(std::move(promise))
    {
    }

    // Runs on the request's thread.
    void start(const QUrl& url, const QString& cookie, std::chrono::milliseconds limit)
    {
        auto* manager = new QNetworkAccessManager(this);
        m_reply = manager->get(textRequest(url, cookie));
        m_reply->setReadBufferSize(ReadBufferBytes);
        browser::recordCertificateErrors(m_reply);
        connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
            const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > MaxFetchBytes)
                failTooLarge();
        });
        connect(m_reply, &QNetworkReply::readyRead, this, [this] { readBody(); });
        connect(m_reply, &QNetworkReply::finished, this, [this] { onFinished(); });
        auto* deadline = new QTimer(this);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, this,
                [this, limit] { settle({.failure = QStringLiteral("no answer within %1 s").arg(limit.count() / 1000.0)}); });
        deadline->start(std::max(limit, std::chrono::milliseconds(0)));
    }

private:
    bool readBody()
    {
        if (m_settled)
            return false;
        m_body += m_reply->readAll();
        if (m_body.size() <= MaxFetchBytes)
            return true;
        failTooLarge();
        return false;
    }

    void failTooLarge() { settle({.failure = QStringLiteral("too large: more than %1 bytes").arg(MaxFetchBytes)}); }

    void onFinished()
    {
        if (m_settled || !readBody())
            return;
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid()) {
            settle({.failure = QStringLiteral("reply error: ") + browser::transportFailure(*m_reply)});
            return;
        }
        if (const QString failure = browser::replyFailure(*m_reply); !failure.isEmpty()) {
            settle({.failure = QStringLiteral("reply error after status %1: %2").arg(status.toInt()).arg(failure)});
            return;
        }
        settle({.status = status.toInt(), .body = std::move(m_body), .contentType = m_reply->rawHeader("Content-Type")});
    }

    void settle(Outcome outcome)
    {
        if (m_settled)
            return;
        m_settled = true;
        m_reply->disconnect(this);
        m_reply->abort();
        m_promise.set_value(std::move(outcome));
    }

    std::promise<Outcome> m_promise;
    QNetworkReply* m_reply = nullptr;
    QByteArray m_body;
    bool m_settled = false;
};

void logOutcome(const QUrl& address, const Outcome& outcome, qint64 milliseconds)
{
    if (outcome.failure.isEmpty())
        qCInfo(makerLog).noquote() << "fetch" << browser::addressForLog(address) << "HTTP" << outcome.status
                                   << outcome.body.size() << "bytes" << milliseconds << "ms";
    else
        qCInfo(makerLog).noquote() << "fetch" << browser::addressForLog(address) << "failed:" << outcome.failure
                                   << "after" << milliseconds << "ms";
}

}  // namespace

QString FetchUrlText(platform::Platform& platform, QString url, QString cookie, qint16& timeoutSeconds)
{
    if (timeoutSeconds == 0)
        timeoutSeconds = DefaultFetchTimeoutSeconds;

    // Anything but http(s) (file:, ftp:, data:) is never requested; the wait
    // below then runs out as for a server that does not answer.
    const QUrl address(url);
    if (!browser::isWebAddress(address))
        qCInfo(makerLog).noquote() << "fetch refused: only http and https addresses are fetched, not"
                                   << address.scheme() + QLatin1Char(':');

    // A thread, a manager and a connection of its own for this call: no
    // cookie or connection outlives it.
    QThread thread;
    std::future<Outcome> verdict;
    QElapsedTimer elapsed;
    elapsed.start();
    if (browser::isWebAddress(address)) {
        std::promise<Outcome> promise;
        verdict = promise.get_future();
        auto* request = new Request(std::move(promise));
        request->moveToThread(&thread);
        QObject::connect(&thread, &QThread::finished, request, &QObject::deleteLater);
        thread.start();
        const auto limit = std::chrono::milliseconds(qint64(timeoutSeconds) * 1000);
        QMetaObject::invokeMethod(request, [request, address, cookie, limit] { request->start(address, cookie, limit); },
                                  Qt::QueuedConnection);
    }
    const auto answered = [&verdict] {
        return verdict.valid() && verdict.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    };

    const double start = platform.nowSeconds();
    bool busyPastLimit = false;
    while (!answered() && platform.nowSeconds() - start <= timeoutSeconds) {
        const double before = platform.nowSeconds();
        platform.processEvents(PollMilliseconds);
        busyPastLimit = platform.nowSeconds() - before > PollMilliseconds / 1000.0 + 0.5;
    }
    // A handler that blocked this thread past the limit does not turn an
    // answer that came in meanwhile into no answer: the network thread took
    // it in, and gets a moment to finish what it has.
    if (!answered() && busyPastLimit && verdict.valid())
        verdict.wait_for(VerdictGrace);

    QString text;
    if (answered()) {
        const Outcome outcome = verdict.get();
        logOutcome(address, outcome, elapsed.elapsed());
        if (outcome.failure.isEmpty())
            text = decodeResponseText(outcome.body, outcome.contentType);
    } else if (verdict.valid()) {
        qCInfo(makerLog).noquote() << "fetch" << browser::addressForLog(address) << "failed: no answer within"
                                   << timeoutSeconds << "s";
    }
    // Given up on or done: the request, its connection and its thread go now.
    thread.quit();
    thread.wait();
    return text;
}

}  // namespace maker
