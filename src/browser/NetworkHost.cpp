#include "browser/NetworkHost.h"

#include "browser/EnvironmentProxy.h"

#include <QHash>
#include <QMutex>
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>

namespace browser {

namespace {

// The system's proxy (environment, desktop settings) for each server,
// asked once per host and server: asking costs a lookup on a thread of its
// own, and a keep-alive reload asks for the same server every minute. Per
// host instead of through the application-wide switch.
class SystemProxyFactory final : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override
    {
        const QString server = query.protocolTag() + QLatin1String("://") + query.peerHostName() + QLatin1Char(':')
            + QString::number(query.peerPort());
        const QMutexLocker lock(&m_mutex);
        auto known = m_proxies.constFind(server);
        if (known == m_proxies.cend())
            known = m_proxies.insert(server, systemProxyForQuery(query));
        return *known;
    }

private:
    QMutex m_mutex;  // the network stack may ask from more than one thread
    QHash<QString, QList<QNetworkProxy>> m_proxies;
};

}  // namespace

NetworkHost::NetworkHost(ProxySettings proxies)
    : m_ownThread(std::make_unique<QThread>())
    , m_thread(m_ownThread.get())
    , m_proxies(proxies)
{
    m_ownThread->setObjectName(QStringLiteral("browser-network"));
    // Runs on the host's thread as it ends, so that the manager made there
    // is destroyed there.
    QObject::connect(m_ownThread.get(), &QThread::finished, m_ownThread.get(), [this] { deleteManager(); },
                     Qt::DirectConnection);
    m_ownThread->start();
}

NetworkHost::NetworkHost(QThread* thread, ProxySettings proxies)
    : m_thread(thread)
    , m_proxies(proxies)
{
    Q_ASSERT(QThread::currentThread() == thread);
}

NetworkHost::~NetworkHost()
{
    if (m_ownThread) {
        m_ownThread->quit();
        m_ownThread->wait();
    } else {
        // The loaders of browsers already gone are deleted now, with the
        // work still queued for them: none may reach the manager after it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        deleteManager();
    }
}

QNetworkAccessManager& NetworkHost::manager()
{
    Q_ASSERT(QThread::currentThread() == m_thread);
    if (!m_manager) {
        m_manager = new QNetworkAccessManager;
        if (m_proxies == ProxySettings::System)
            m_manager->setProxyFactory(new SystemProxyFactory);
        else
            m_manager->setProxyFactory(new EnvironmentProxyFactory);
        m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    return *m_manager;
}

void NetworkHost::deleteManager()
{
    delete std::exchange(m_manager, nullptr);
}

}  // namespace browser
