/*
 * Owns at most one LoopbackHttpServer at a time, behind a mutex. start builds a new one from the
 * stored routes, TLS files and connection policy. stop releases the hold-backs, then stops and
 * destroys the server.
 */
#include "SwitchableServer.h"

#include "LoopbackHttpServer.h"

namespace testing_support {

SwitchableServer::SwitchableServer(int port, Routes routes, std::vector<HoldBack*> holdBacks,
                                   std::optional<TlsFiles> tls, ConnectionPolicy connections)
    : m_routes(std::move(routes))
    , m_holdBacks(std::move(holdBacks))
    , m_tls(std::move(tls))
    , m_connections(connections)
    , m_port(port)
{
    start();
}

SwitchableServer::~SwitchableServer()
{
    const std::lock_guard lock(m_mutex);
    stop();
}

void SwitchableServer::setListening(bool listening)
{
    const std::lock_guard lock(m_mutex);
    if (listening)
        start();
    else
        stop();
}

bool SwitchableServer::isListening() const
{
    const std::lock_guard lock(m_mutex);
    return m_server != nullptr;
}

std::string SwitchableServer::baseUrl() const
{
    return std::string(m_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port);
}

void SwitchableServer::start()
{
    if (m_server)
        return;
    auto server = m_tls ? std::make_unique<LoopbackHttpServer>(*m_tls, m_connections)
                        : std::make_unique<LoopbackHttpServer>(m_connections);
    m_routes(server->server());
    server->start(m_port);
    // The port the system picked is kept, so every restart binds that same port again.
    if (m_port == 0)  // only the first start, in the constructor
        m_port = server->port();
    m_server = std::move(server);
}

void SwitchableServer::stop()
{
    if (!m_server)
        return;
    // Released first because the server's stop joins threads that may be sleeping in
    // HoldBack::wait. They are resumed only once the server is gone, so the next server's requests
    // are delayed again.
    for (HoldBack* holdBack : m_holdBacks)
        holdBack->release();
    m_server->stop();
    m_server.reset();
    for (HoldBack* holdBack : m_holdBacks)
        holdBack->resume();
}

}  // namespace testing_support
