#pragma once

#include "ConnectionPolicy.h"
#include "HoldBack.h"
#include "TlsFiles.h"

#include <httplib.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

class LoopbackHttpServer;

// A loopback HTTP server that can stop listening and listen again on the
// same port, as a site that goes down and comes back: while it is off,
// connections to its port are refused. Every start makes a fresh
// LoopbackHttpServer and installs the routes on it again. All members may
// be called from any thread but the server's own.
class SwitchableServer {
public:
    using Routes = std::function<void(httplib::Server&)>;

    // Listens at once on the port, or with 0 on one the system picks; every
    // later start listens on that same port. The hold-backs are released
    // while the server stops, so that no delayed answer holds the stop up.
    // Throws std::runtime_error when the port cannot be bound. With TLS
    // files it answers https.
    SwitchableServer(int port, Routes routes, std::vector<HoldBack*> holdBacks = {},
                     std::optional<TlsFiles> tls = std::nullopt, ConnectionPolicy connections = {});
    ~SwitchableServer();
    SwitchableServer(const SwitchableServer&) = delete;
    SwitchableServer& operator=(const SwitchableServer&) = delete;

    // Starting a listening server or stopping a stopped one does nothing.
    // Throws std::runtime_error when the port cannot be bound again.
    void setListening(bool listening);
    bool isListening() const;

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>", or https
    std::string baseUrl() const;

private:
    void start();
    void stop();

    const Routes m_routes;
    const std::vector<HoldBack*> m_holdBacks;
    const std::optional<TlsFiles> m_tls;  // none: http
    const ConnectionPolicy m_connections;
    int m_port;
    mutable std::mutex m_mutex;  // guards the server
    std::unique_ptr<LoopbackHttpServer> m_server;  // set while listening
};

}  // namespace testing_support
