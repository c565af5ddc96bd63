#pragma once

#include "browser/EngineLimits.h"
#include "browser/PageBuilder.h"
#include "browser/PageRequest.h"
#include "browser/ParseLimits.h"
#include "browser/contract/WebBrowser.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace browser {

class HtmlDocument;
class HttpLoader;
class NetworkHost;

// Our headless browser: loads pages over HTTP, decodes them and builds their
// documents (or, for a page only judged, reads its signs without one) on
// the thread of its network host, which it may share with
// other browsers (cookies stay each browser's own); the UI thread takes over
// each finished document and reports documentComplete. It renders nothing
// and runs no script; a page's <meta http-equiv="refresh"> is followed as
// browsers do.
//
// Because the network side runs on another thread, a request a click starts
// reaches the server even while the UI thread is blocked right after it.
class HeadlessBrowser final : public WebBrowser {
    Q_OBJECT
public:
    // With a network host of its own.
    explicit HeadlessBrowser(EngineLimits limits = {}, QObject* parent = nullptr);
    // On a shared host, which must outlive the browser and run on another
    // thread than the browser's.
    explicit HeadlessBrowser(NetworkHost& network, EngineLimits limits = {}, QObject* parent = nullptr);
    ~HeadlessBrowser() override;

    // As the contract says, except that a navigate to the address that is
    // already loading leaves that load alone: a handler that navigates on
    // every tick would otherwise never let a slow page arrive.
    void navigate(const QString& url) override;
    void refresh() override;
    void reloadToJudge() override;
    void setSilent(bool silent) override;
    bool isSilent() const override;
    std::shared_ptr<browser::Document> document() override;
    std::shared_ptr<const PageSigns> signs() const override;
    void followLink(int index) override;
    platform::Expected<void, QString> clickToJudge(Element& element) override;

    // The site a password may be sent to: a form whose password field is
    // filled in is submitted only with POST to this address's origin (its
    // scheme, host and port), and a form with any field written through
    // setValue (the account name) only to that origin. Any other submission
    // of it is refused: nothing is sent, and the click throws
    // SubmissionRefused. A browser never told refuses both.
    void setPasswordOrigin(const QUrl& address);

    // Meta refreshes followed per user action (a navigate or a click) before
    // the browser stops and keeps the page it has: a page that refreshes to
    // itself at once would otherwise load for ever. Refresh is no such
    // action, so a keep-alive reload of a looping page costs one request.
    static constexpr int MaxMetaRefreshes = 5;
    // A refresh further away than this is not followed (delays beyond the
    // range of a timer would otherwise wrap round and fire at once).
    static constexpr std::chrono::hours MaxMetaRefreshDelay{24};

    // The User-Agent every browser of the run sends.
    static QByteArray userAgent();

private:
    // The way back from the host's thread; see HeadlessBrowser.cpp.
    struct ReturnPath;

    HeadlessBrowser(std::unique_ptr<NetworkHost> ownNetwork, NetworkHost* network, EngineLimits limits,
                    QObject* parent);
    // Every navigation goes through here: it abandons the load in flight and
    // a pending meta refresh.
    void load(const PageRequest& request, PageKeep keep = PageKeep::Document);
    // Reloads the page now loaded with GET; throws Error before the first page.
    void reload(PageKeep keep);
    // Why a form may not go where it would (a password anywhere but by POST
    // to the password origin, an entered value anywhere but to that origin);
    // empty when it may.
    QString formRefusal(const PageRequest& request) const;
    void onLoaded(quint64 loadId, const PageResponse& answer, qsizetype bytes, const BuiltPage& page);
    // One log line per load: its outcome, without the address's query.
    void logLoad(const PageResponse& answer, qsizetype bytes, ParseStop stop) const;
    void scheduleMetaRefresh(const BuiltPage& page);

    std::unique_ptr<NetworkHost> m_ownNetwork;  // null on a shared host; goes last
    NetworkHost& m_network;                     // the shared host, or m_ownNetwork
    HttpLoader* m_loader;                       // lives on the host's thread
    std::shared_ptr<ReturnPath> m_returnPath;
    quint64 m_currentLoad = 0;
    bool m_loading = false;     // the current load has not completed yet
    QUrl m_loadingUrl;          // its address when it is a GET keeping a document, for navigate to the same address
    QElapsedTimer m_loadClock;  // since the current load started
    int m_metaRefreshes = 0;    // meta refreshes followed since the last user action
    QUrl m_passwordOrigin;      // empty: no password or entered value goes anywhere
    QUrl m_pageUrl;                             // of the page now loaded
    std::shared_ptr<HtmlDocument> m_document;   // null when that page is only judged
    std::shared_ptr<const PageSigns> m_signs;   // null before the first load
    PageKeep m_clickKeeps = PageKeep::Document;  // what the page a click is bringing will keep
    QTimer m_metaRefreshTimer;
    QUrl m_metaRefreshTarget;
    bool m_silent = false;
};

}  // namespace browser
