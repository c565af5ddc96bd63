#include "browser/HeadlessBrowser.h"

#include "browser/BrowserLog.h"
#include "browser/contract/Error.h"
#include "browser/HtmlDocument.h"
#include "browser/HttpLoader.h"
#include "browser/NetworkHost.h"
#include "browser/PageAddress.h"
#include "browser/PageBuilder.h"

#include <QMutex>
#include <QPointer>
#include <QScopeGuard>

#include <atomic>

namespace browser {

// Finished pages travel from the host's thread to the browser's through
// here. The browser cuts the path as it goes (under the lock), so a page
// finished after that is dropped instead of being posted to an object that
// is being destroyed; one posted before is discarded with the browser's
// pending events.
struct HeadlessBrowser::ReturnPath {
    explicit ReturnPath(HeadlessBrowser* to)
        : browser(to)
    {
    }

    QMutex mutex;
    HeadlessBrowser* browser;
    // The load whose page keeps only its signs; written before that load starts.
    std::atomic<quint64> signsOnlyLoad{0};

    void deliver(quint64 loadId, const PageResponse& answer, qsizetype bytes, const BuiltPage& page)
    {
        const QMutexLocker lock(&mutex);
        if (!browser)
            return;
        QMetaObject::invokeMethod(
            browser, [to = browser, loadId, answer, bytes, page] { to->onLoaded(loadId, answer, bytes, page); },
            Qt::QueuedConnection);
    }
};

HeadlessBrowser::HeadlessBrowser(EngineLimits limits, QObject* parent)
    : HeadlessBrowser(std::make_unique<NetworkHost>(), nullptr, limits, parent)
{
}

HeadlessBrowser::HeadlessBrowser(NetworkHost& network, EngineLimits limits, QObject* parent)
    : HeadlessBrowser(nullptr, &network, limits, parent)
{
}

HeadlessBrowser::HeadlessBrowser(std::unique_ptr<NetworkHost> ownNetwork, NetworkHost* network, EngineLimits limits,
                                 QObject* parent)
    : WebBrowser(parent)
    , m_ownNetwork(std::move(ownNetwork))
    , m_network(network ? *network : *m_ownNetwork)
    , m_loader(new HttpLoader(m_network, limits, userAgent()))
    , m_returnPath(std::make_shared<ReturnPath>(this))
{
    // The answer is decoded and parsed where it arrived, on the host's
    // thread; the UI thread only takes over the finished document.
    connect(m_loader, &HttpLoader::finished, m_loader,
            [path = m_returnPath](quint64 loadId, const PageResponse& response) {
                const BuiltPage page = buildPage(
                    response, path->signsOnlyLoad.load() == loadId ? PageKeep::SignsOnly : PageKeep::Document);
                PageResponse answer = response;
                const qsizetype bytes = std::exchange(answer.body, {}).size();
                path->deliver(loadId, answer, bytes, page);
            });
    m_loader->moveToThread(m_network.thread());

    m_metaRefreshTimer.setSingleShot(true);
    connect(&m_metaRefreshTimer, &QTimer::timeout, this, [this] {
        ++m_metaRefreshes;
        // The page it brings is kept as the page that asked for it was.
        load(PageRequest{.url = m_metaRefreshTarget, .referrer = m_pageUrl},
             m_document ? PageKeep::Document : PageKeep::SignsOnly);
    });
}

HeadlessBrowser::~HeadlessBrowser()
{
    {
        const QMutexLocker lock(&m_returnPath->mutex);
        m_returnPath->browser = nullptr;
    }
    // On its own thread; its load in flight, if any, is abandoned there.
    m_loader->deleteLater();
}

QByteArray HeadlessBrowser::userAgent()
{
    return QByteArrayLiteral("Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) QuellonOnline/1.0");
}

void HeadlessBrowser::setPasswordOrigin(const QUrl& address)
{
    m_passwordOrigin = isWebAddress(address) ? address : QUrl();
}

void HeadlessBrowser::navigate(const QString& url)
{
    const QUrl address = QUrl::fromUserInput(url);
    // Asking again for the page that is on its way (a handler that navigates
    // on every timer tick) lets it arrive instead of starting it over, so a
    // slow server still gets to complete it.
    if (m_loading && address == m_loadingUrl) {
        qCDebug(browserLog) << "already loading" << addressForLog(address) << "- not starting it again";
        return;
    }
    m_metaRefreshes = 0;
    load(PageRequest{.url = address});
}

void HeadlessBrowser::refresh()
{
    reload(PageKeep::Document);
}

void HeadlessBrowser::reloadToJudge()
{
    reload(PageKeep::SignsOnly);
}

void HeadlessBrowser::reload(PageKeep keep)
{
    if (!m_signs)
        throw Error("There is no page to refresh.");
    load(PageRequest{.url = m_pageUrl}, keep);
}

void HeadlessBrowser::setSilent(bool silent)
{
    m_silent = silent;
}

bool HeadlessBrowser::isSilent() const
{
    return m_silent;
}

std::shared_ptr<Document> HeadlessBrowser::document()
{
    return m_document;
}

std::shared_ptr<const PageSigns> HeadlessBrowser::signs() const
{
    return m_signs;
}

void HeadlessBrowser::followLink(int index)
{
    if (!m_signs || index < 0 || index >= m_signs->links.size())
        return;
    const QUrl target(m_signs->links.at(index));
    if (!target.isValid() || !isWebScheme(target))
        return;
    m_metaRefreshes = 0;  // a click: the user's action
    load(PageRequest{.url = target, .referrer = m_pageUrl});
}

platform::Expected<void, QString> HeadlessBrowser::clickToJudge(Element& element)
{
    // A click asks for its page at once, from within click().
    m_clickKeeps = PageKeep::SignsOnly;
    const auto asBefore = qScopeGuard([this] { m_clickKeeps = PageKeep::Document; });
    try {
        element.click();
    } catch (const Error& refused) {
        return platform::failure(QString::fromUtf8(refused.what()));
    }
    return {};
}

QString HeadlessBrowser::formRefusal(const PageRequest& request) const
{
    if (!request.carriesPassword && !request.carriesEnteredText)
        return {};
    const QString what = request.carriesPassword ? QStringLiteral("a password") : QStringLiteral("an entered account name");
    if (m_passwordOrigin.isEmpty())
        return QStringLiteral("it carries %1 and this browser sends none anywhere").arg(what);
    if (request.carriesPassword && request.method != "POST")
        return QStringLiteral("it carries %1 and would send it with %2 instead of POST")
            .arg(what, QString::fromLatin1(request.method));
    if (!isWebAddress(request.url) || !isSameOrigin(request.url, m_passwordOrigin))
        return QStringLiteral("it carries %1 and would send it to %2, not to the forum's origin %3"
                              " (if the forum has moved there, give that address with --forum or the"
                              " configuration file's forum key)")
            .arg(what, originForLog(request.url), originForLog(m_passwordOrigin));
    return {};
}

void HeadlessBrowser::load(const PageRequest& request, PageKeep keep)
{
    m_metaRefreshTimer.stop();
    m_loading = true;
    // A form on its way, or a reload only judged, does not stand for a
    // navigate, which keeps its page's document.
    m_loadingUrl = request.method == "GET" && keep == PageKeep::Document ? request.url : QUrl();
    m_loadClock.start();
    const quint64 loadId = ++m_currentLoad;
    m_returnPath->signsOnlyLoad = keep == PageKeep::SignsOnly ? loadId : 0;
    HttpLoader* loader = m_loader;
    QMetaObject::invokeMethod(loader, [loader, loadId, request] { loader->start(loadId, request); },
                              Qt::QueuedConnection);
}

void HeadlessBrowser::onLoaded(quint64 loadId, const PageResponse& answer, qsizetype bytes, const BuiltPage& page)
{
    if (loadId != m_currentLoad)
        return;  // abandoned by a later navigation
    m_loading = false;
    logLoad(answer, bytes, page.stop);
    m_pageUrl = answer.url;
    m_signs = page.signs;
    m_document = page.document;
    if (m_document) {
        QPointer<HeadlessBrowser> self(this);
        m_document->setLoadRequester([self](const PageRequest& request) {
            if (!self)
                return;
            if (const QString why = self->formRefusal(request); !why.isEmpty()) {
                qCWarning(browserLog).noquote() << "form submission to" << addressForLog(request.url) << "refused:" << why;
                // Never sent: nothing else holds the encoded form.
                PageRequest refused = request;
                wipeBody(refused);
                throw SubmissionRefused(why.toStdString());
            }
            self->m_metaRefreshes = 0;  // a click: the user's action
            self->load(request, self->m_clickKeeps);
        });
    }
    scheduleMetaRefresh(page);
    Q_EMIT documentComplete(m_pageUrl.toString());
}

void HeadlessBrowser::logLoad(const PageResponse& answer, qsizetype bytes, ParseStop stop) const
{
    const qint64 milliseconds = m_loadClock.elapsed();
    const QString address = addressForLog(answer.url);
    if (answer.failed()) {
        qCInfo(browserLog).noquote() << "load" << address << "failed:" << answer.failure << "after" << milliseconds
                                     << "ms";
    } else if (stop != ParseStop::None) {
        qCInfo(browserLog).noquote() << "load" << address << "HTTP" << answer.status << bytes
                                     << "bytes refused: too large to parse (" + describe(stop, ParseLimits()) + ")";
    } else {
        qCInfo(browserLog).noquote() << "load" << address << "HTTP" << answer.status << bytes << "bytes"
                                     << milliseconds << "ms";
    }
}

void HeadlessBrowser::scheduleMetaRefresh(const BuiltPage& page)
{
    const std::optional<MetaRefresh>& refresh = page.metaRefresh;
    if (!refresh)
        return;
    const QUrl target = refresh->url.isEmpty() ? m_pageUrl : resolveReference(page.baseUrl, refresh->url);
    if (!target.isValid() || !isWebScheme(target))
        return;
    if (refresh->delay > MaxMetaRefreshDelay) {
        qCInfo(browserLog) << "meta refresh after" << refresh->delay.count() / 1000 << "s ignored: too far away";
        return;
    }
    if (m_metaRefreshes >= MaxMetaRefreshes) {
        qCInfo(browserLog) << "meta refresh to" << addressForLog(target) << "not followed:" << MaxMetaRefreshes
                           << "followed since the last navigation or click";
        return;
    }
    m_metaRefreshTarget = target;
    m_metaRefreshTimer.start(refresh->delay);
}

}  // namespace browser
