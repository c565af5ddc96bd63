#include "browser/HeadlessBrowser.h"

#include "browser/DomFactory.h"
#include "browser/Error.h"
#include "browser/HtmlDecoding.h"
#include "browser/HtmlDocument.h"
#include "browser/HttpLoader.h"
#include "browser/MetaRefresh.h"

#include <QPointer>

namespace browser {

HeadlessBrowser::HeadlessBrowser(EngineLimits limits, QObject* parent)
    : WebBrowser(parent)
    , m_loader(new HttpLoader(limits, userAgent()))
{
    m_networkThread.setObjectName(QStringLiteral("browser-network"));
    m_loader->moveToThread(&m_networkThread);
    connect(&m_networkThread, &QThread::finished, m_loader, &QObject::deleteLater);
    connect(m_loader, &HttpLoader::finished, this, &HeadlessBrowser::onLoaded, Qt::QueuedConnection);
    m_networkThread.start();

    m_metaRefreshTimer.setSingleShot(true);
    connect(&m_metaRefreshTimer, &QTimer::timeout, this, [this] {
        load(PageRequest{.url = m_metaRefreshTarget, .referrer = m_document ? m_document->url() : QUrl()});
    });
}

HeadlessBrowser::~HeadlessBrowser()
{
    // The loader, its connections and its cookie jar go with the thread.
    m_networkThread.quit();
    m_networkThread.wait();
}

QByteArray HeadlessBrowser::userAgent()
{
    return QByteArrayLiteral("Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) QuellonOnline/1.0");
}

void HeadlessBrowser::Navigate(const QString& url)
{
    load(PageRequest{.url = QUrl::fromUserInput(url)});
}

void HeadlessBrowser::Refresh()
{
    if (!m_document)
        throw Error("There is no document to refresh.");
    load(PageRequest{.url = m_document->url()});
}

void HeadlessBrowser::setSilent(bool silent)
{
    m_silent = silent;
}

bool HeadlessBrowser::Silent() const
{
    return m_silent;
}

std::shared_ptr<Document> HeadlessBrowser::Document()
{
    if (!m_document)
        throw Error("No document is loaded.");
    return m_document;
}

void HeadlessBrowser::load(const PageRequest& request)
{
    m_metaRefreshTimer.stop();
    const quint64 loadId = ++m_currentLoad;
    HttpLoader* loader = m_loader;
    QMetaObject::invokeMethod(loader, [loader, loadId, request] { loader->start(loadId, request); },
                              Qt::QueuedConnection);
}

void HeadlessBrowser::onLoaded(quint64 loadId, const PageResponse& response)
{
    if (loadId != m_currentLoad)
        return;  // abandoned by a later navigation
    m_document = documentFor(response);
    scheduleMetaRefresh(*m_document);
    Q_EMIT DocumentComplete(m_document->url().toString());
}

std::shared_ptr<HtmlDocument> HeadlessBrowser::documentFor(const PageResponse& response)
{
    QPointer<HeadlessBrowser> self(this);
    auto requestLoad = [self](const PageRequest& request) {
        if (self)
            self->load(request);
    };
    if (!response.failed()) {
        const DecodedHtml decoded = decodeHtml(response.body, response.contentType);
        auto document = std::make_shared<HtmlDocument>(response.url, decoded.encoding, requestLoad);
        if (buildDomTree(*document, decoded.text.toUtf8()))
            return document;
    }
    // A failed load shows an empty page at the address that failed, so that
    // Refresh tries that address again.
    auto empty = std::make_shared<HtmlDocument>(response.url, QByteArray("UTF-8"), requestLoad);
    buildDomTree(*empty, QByteArray());
    return empty;
}

void HeadlessBrowser::scheduleMetaRefresh(const HtmlDocument& document)
{
    const std::optional<MetaRefresh> refresh = findMetaRefresh(document);
    if (!refresh)
        return;
    const QUrl target = refresh->url.isEmpty() ? document.url() : document.resolve(refresh->url);
    if (!target.isValid() || !isWebScheme(target))
        return;
    m_metaRefreshTarget = target;
    m_metaRefreshTimer.start(refresh->delay);
}

}  // namespace browser
