#pragma once

#include "browser/EngineLimits.h"
#include "browser/NetworkHost.h"
#include "platform/Expected.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace browser {
class HttpLoader;
struct PageResponse;
}

namespace maker {

// The engine's guards with the maker's values: its texts are tiny, and a
// site that has not answered in five seconds counts as not answering.
inline constexpr browser::EngineLimits MakerFetchLimits{
    .transferTimeout = std::chrono::seconds(5),
    .maxResponseBytes = 512 * 1024,
    .maxRedirects = 20,
    .readBufferBytes = 64 * 1024,
};

// Fetches short texts (the maker's pages) with one GET each through the
// engine's loader, so the engine's guards apply to them too: the transfer
// timeout, the size cap, the Content-Length check and uncompressed answers.
// Each fetch starts from scratch, on a network host of its own that goes
// when the fetch is over: no cookie, connection or thread outlives it.
class TextFetch final : public QObject {
    Q_OBJECT
public:
    // The body's text, or why there is none.
    using Done = std::function<void(const platform::Expected<QString, QString>& text)>;

    explicit TextFetch(browser::ProxySettings proxies, browser::EngineLimits limits = MakerFetchLimits);
    ~TextFetch() override;

    // Starts a GET of url and returns; a fetch still on its way is
    // abandoned. done runs later on this object's thread with the body's
    // text, decoded by its charset, whatever the HTTP status; with the
    // reason when the load failed (no answer in time, refused, cut short,
    // compressed, too large, not http or https). Every outcome is logged.
    void fetch(const QUrl& url, Done done);

private:
    void onLoaded(const browser::PageResponse& response);
    // The loader and its host go (the host's thread is joined).
    void release();

    browser::ProxySettings m_proxies;
    browser::EngineLimits m_limits;
    std::unique_ptr<browser::NetworkHost> m_network;
    browser::HttpLoader* m_loader = nullptr;  // lives on m_network's thread
    quint64 m_lastLoad = 0;
    Done m_done;
    QElapsedTimer m_clock;
};

}  // namespace maker
