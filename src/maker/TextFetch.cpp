/*
 * Runs one GET at a time on a freshly made NetworkHost. fetch tears down any earlier load, builds
 * a loader, moves it to the host's thread and starts it there by a queued call. The loader's
 * finished signal is queued back to this object's thread, where onLoaded logs, decodes and hands
 * the text to the stored callback. A load number filters out answers from abandoned loads.
 */
#include "maker/TextFetch.h"

#include "browser/HeadlessBrowser.h"
#include "browser/HttpLoader.h"
#include "browser/PageRequest.h"
#include "browser/contract/WebAddress.h"
#include "maker/MakerLog.h"
#include "maker/ResponseText.h"

#include <utility>

namespace maker {

TextFetch::TextFetch(browser::ProxySettings proxies, browser::EngineLimits limits)
    : m_proxies(proxies)
    , m_limits(limits)
{
}

TextFetch::~TextFetch()
{
    release();
}

void TextFetch::fetch(const QUrl& url, Done done)
{
    // Abandons a fetch still on its way: its loader and host go before new ones are made.
    release();
    m_done = std::move(done);
    m_network = std::make_unique<browser::NetworkHost>(m_proxies);
    m_loader = new browser::HttpLoader(*m_network, m_limits, browser::HeadlessBrowser::userAgent());
    // Moved before start is invoked, so start runs on the host's thread.
    m_loader->moveToThread(m_network->thread());
    // Queued to this object's thread. An answer to an abandoned fetch may
    // already be on its way here: the load's number tells.
    const quint64 loadId = ++m_lastLoad;
    connect(m_loader, &browser::HttpLoader::finished, this,
            [this](quint64 finishedLoad, const browser::PageResponse& response) {
                // After fetch 1 is abandoned by fetch 2, m_lastLoad is 2, so a finished(1, …)
                // already queued is dropped.
                if (finishedLoad == m_lastLoad)
                    onLoaded(response);
            });
    m_clock.start();
    // The queued lambda holds this pointer rather than reading m_loader, which a later fetch may
    // have replaced by then.
    browser::HttpLoader* loader = m_loader;
    QMetaObject::invokeMethod(
        loader, [loader, loadId, url] { loader->start(loadId, browser::PageRequest{.url = url}); },
        Qt::QueuedConnection);
}

void TextFetch::onLoaded(const browser::PageResponse& response)
{
    const QString address = browser::addressForLog(response.url);
    if (response.failed())
        qCInfo(makerLog).noquote() << "fetch" << address << "failed:" << response.failure << "after"
                                   << m_clock.elapsed() << "ms";
    else
        qCInfo(makerLog).noquote() << "fetch" << address << "HTTP" << response.status << response.body.size()
                                   << "bytes" << m_clock.elapsed() << "ms";
    // A failed load reaches done as the empty text; its reason appears only in the log line above.
    const QString text = response.failed() ? QString() : decodeResponseText(response.body, response.contentType);
    // done is taken out and the loader released before it runs, so done may start the next fetch
    // on this object without that fetch's loader being released afterwards.
    const Done done = std::exchange(m_done, {});
    release();
    done(text);
}

void TextFetch::release()
{
    // Nothing to release before the first fetch or after onLoaded has already released.
    if (!m_loader)
        return;
    // Deleted on its own thread, as that thread ends at the latest.
    std::exchange(m_loader, nullptr)->deleteLater();
    m_network.reset();
}

}  // namespace maker
