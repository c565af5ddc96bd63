#pragma once

#include "browser/EngineLimits.h"
#include "browser/PageRequest.h"
#include "platform/Expected.h"

#include <QObject>
#include <QPointer>

class QNetworkReply;
class QTimer;

namespace browser {

class CookieJar;
class NetworkHost;

// The network side of one browser. It lives on the thread of a NetworkHost,
// whose network manager it shares with other browsers' loaders, so requests
// go out and answers come in while the UI thread is blocked. It keeps the
// browser's in-memory cookie jar (sending and storing its cookies itself, on
// every hop, so that no other browser of the host sees them), follows
// redirects itself (so that its limits cover every hop), and enforces the
// transfer timeout and the response-size cap. At most one load is in flight:
// starting a load abandons the previous one. A form's body is wiped as soon as
// its load is over, as it may hold a password.
class HttpLoader final : public QObject {
    Q_OBJECT
public:
    // The loader must be moved to the host's thread before it starts a load.
    HttpLoader(NetworkHost& network, EngineLimits limits, QByteArray userAgent);
    ~HttpLoader() override;

    // Must run on the loader's thread (invoke it queued from elsewhere).
    void start(quint64 loadId, const browser::PageRequest& request);

Q_SIGNALS:
    // Exactly once per started load that was not abandoned.
    void finished(quint64 loadId, const browser::PageResponse& response);

private:
    void createDeadline();
    void send(const PageRequest& request);
    void storeCookies();
    // Appends what has arrived; fails the load and returns false past the size cap.
    bool readBody();
    void onReplyFinished();
    platform::Expected<void, QString> wholeBody(int status) const;
    bool followRedirect(int status);
    void fail(const QString& why);
    void failTooLarge();
    void complete(PageResponse response);
    // The hop in flight is over: its reply goes, and its body, which may hold a password, is wiped.
    void endHop();
    void dropReply();

    NetworkHost& m_network;
    EngineLimits m_limits;
    QByteArray m_userAgent;
    CookieJar* m_cookies;
    QTimer* m_deadline = nullptr;
    // Guarded: the host's manager, the reply's parent, may go first at the end.
    QPointer<QNetworkReply> m_reply;

    quint64 m_loadId = 0;
    PageRequest m_hop;  // the request of the hop in flight
    int m_redirects = 0;
    QByteArray m_body;
};

}  // namespace browser
