#pragma once

#include "browser/EngineLimits.h"
#include "browser/PageRequest.h"

#include <QObject>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace browser {

// The network side of one browser. It lives on the browser's network thread,
// so requests go out and answers come in while the UI thread is blocked.
// It owns the browser's HTTP connections and its in-memory cookie jar, follows
// redirects itself (so that its limits cover every hop), and enforces the
// transfer timeout and the response-size cap. At most one load is in flight:
// starting a load abandons the previous one. A form's body is wiped as soon as
// its load is over, as it may hold a password.
class HttpLoader final : public QObject {
    Q_OBJECT
public:
    HttpLoader(EngineLimits limits, QByteArray userAgent);
    ~HttpLoader() override;

    // Must run on the loader's thread (invoke it queued from elsewhere).
    void start(quint64 loadId, const browser::PageRequest& request);

Q_SIGNALS:
    // Exactly once per started load that was not abandoned.
    void finished(quint64 loadId, const browser::PageResponse& response);

private:
    void createNetworkObjects();
    void send(const PageRequest& request);
    // Appends what has arrived; fails the load and returns false past the size cap.
    bool readBody();
    void onReplyFinished();
    QString incompleteBody(int status) const;
    bool followRedirect(int status);
    void fail(const QString& why);
    void failTooLarge();
    void complete(PageResponse response);
    void dropReply();

    EngineLimits m_limits;
    QByteArray m_userAgent;
    QNetworkAccessManager* m_manager = nullptr;
    QTimer* m_deadline = nullptr;
    QNetworkReply* m_reply = nullptr;

    quint64 m_loadId = 0;
    PageRequest m_hop;  // the request of the hop in flight
    int m_redirects = 0;
    QByteArray m_body;
};

}  // namespace browser
