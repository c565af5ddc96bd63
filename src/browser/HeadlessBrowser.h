#pragma once

#include "browser/EngineLimits.h"
#include "browser/PageRequest.h"
#include "browser/WebBrowser.h"

#include <QThread>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace browser {

class HtmlDocument;
class HttpLoader;

// Our headless browser: loads pages over HTTP on a network thread of its
// own, and on the UI thread decodes them, builds the document and reports
// DocumentComplete. It renders nothing and runs no script; a page's
// <meta http-equiv="refresh"> is followed as browsers do.
//
// Because the network side runs on its own thread, a request a click starts
// reaches the server even while the UI thread is blocked right after it.
class HeadlessBrowser final : public WebBrowser {
    Q_OBJECT
public:
    explicit HeadlessBrowser(EngineLimits limits = {}, QObject* parent = nullptr);
    ~HeadlessBrowser() override;

    void Navigate(const QString& url) override;
    void Refresh() override;
    void setSilent(bool silent) override;
    bool Silent() const override;
    std::shared_ptr<browser::Document> Document() override;

    // The User-Agent every browser of the run sends.
    static QByteArray userAgent();

private:
    // Every navigation goes through here: it abandons the load in flight and
    // a pending meta refresh.
    void load(const PageRequest& request);
    void onLoaded(quint64 loadId, const browser::PageResponse& response);
    std::shared_ptr<HtmlDocument> documentFor(const PageResponse& response);
    void scheduleMetaRefresh(const HtmlDocument& document);

    QThread m_networkThread;
    HttpLoader* m_loader;  // lives on m_networkThread, deleted when it finishes
    quint64 m_currentLoad = 0;
    std::shared_ptr<HtmlDocument> m_document;
    QTimer m_metaRefreshTimer;
    QUrl m_metaRefreshTarget;
    bool m_silent = false;
};

}  // namespace browser
