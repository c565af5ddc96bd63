#pragma once

#include <QThread>

#include <memory>

class QNetworkAccessManager;

namespace browser {

// Where the proxy for a server comes from.
enum class ProxySettings {
    // The system's: the environment and the desktop's settings (libproxy,
    // which keeps a thread of its own once asked).
    System,
    // The environment's alone (see EnvironmentProxies), as a service
    // without a desktop has its proxy configured; no thread.
    Environment,
};

// The network side that any number of browsers share: one thread, on which
// the loaders of every browser that uses the host run, and one network
// manager there (and with it one HTTP thread of Qt's, and one proxy lookup
// per server). Each loader keeps its own cookies, so browsers sharing a host
// never see each other's.
//
// The host runs on a thread of its own, or on a thread the caller gives
// whose event loop is otherwise idle (the service's main thread). Either way
// that thread must never wait on a browser's thread, and the host must
// outlive the browsers that use it.
class NetworkHost final {
public:
    // On a thread of its own, "browser-network".
    explicit NetworkHost(ProxySettings proxies = ProxySettings::System);
    // On the given thread, which must run its event loop while browsers use
    // the host; the host is then made and destroyed on that thread.
    explicit NetworkHost(QThread* thread, ProxySettings proxies = ProxySettings::System);
    ~NetworkHost();
    NetworkHost(const NetworkHost&) = delete;
    NetworkHost& operator=(const NetworkHost&) = delete;

    QThread* thread() const { return m_thread; }

    // The shared manager, made on first use. On the host's thread only.
    QNetworkAccessManager& manager();

private:
    // On the host's thread.
    void deleteManager();

    std::unique_ptr<QThread> m_ownThread;  // null when the host runs on a given thread
    QThread* m_thread;
    ProxySettings m_proxies;
    QNetworkAccessManager* m_manager = nullptr;
};

}  // namespace browser
