#include "LoopbackHttpServer.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>

namespace testing_support {

LoopbackHttpServer::LoopbackHttpServer(const ConnectionPolicy& connections)
    : m_server(std::make_unique<httplib::Server>())
    , m_scheme("http")
{
    configure(connections);
}

LoopbackHttpServer::LoopbackHttpServer(const Tls& tls, const ConnectionPolicy& connections)
    : m_server(std::make_unique<httplib::SSLServer>(tls.certificatePath.c_str(), tls.keyPath.c_str()))
    , m_scheme("https")
{
    if (!m_server->is_valid())
        throw std::runtime_error("cannot serve https with " + tls.certificatePath);
    configure(connections);
}

void LoopbackHttpServer::configure(const ConnectionPolicy& connections)
{
    m_server->set_keep_alive_timeout(connections.keepAlive.count());
    m_server->set_keep_alive_max_count(connections.requestsPerConnection);
    if (const std::size_t threads = connections.threads)
        m_server->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // The library writes an answer's headers and body apart: with Nagle's
    // algorithm on, the body waits for the client's delayed acknowledgement
    // of the headers, about 40 ms per answer, which held the demo forum to
    // some 220 answers a second on six kept connections.
    m_server->set_tcp_nodelay(true);
    // The library compresses with brotli at its highest quality whenever a
    // client accepts it, which costs tens of milliseconds per page. Serve
    // gzip, as forums do: the request object is the server's own, non-const.
    m_server->set_pre_routing_handler([](const httplib::Request& request, httplib::Response&) {
        auto& headers = const_cast<httplib::Request&>(request).headers;
        if (auto it = headers.find("Accept-Encoding"); it != headers.end()) {
            std::string accepted = it->second;
            for (size_t pos; (pos = accepted.find("br")) != std::string::npos;)
                accepted.erase(pos, 2);
            it->second = accepted;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    stop();
}

void LoopbackHttpServer::start(int port)
{
    const char* host = "127.0.0.1";
    if (port == 0)
        m_port = m_server->bind_to_any_port(host);
    else
        m_port = m_server->bind_to_port(host, port) ? port : -1;
    if (m_port <= 0)
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
    // The socket already listens, so requests made before the thread
    // accepts them wait in the backlog. But stop() only takes effect once
    // the server runs: wait for that, so that a quick stop cannot be lost,
    // unless the accept loop has already given up.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    m_thread = std::thread([this, ended] {
        m_server->listen_after_bind();
        *ended = true;
    });
    while (!m_server->is_running() && !*ended)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void LoopbackHttpServer::stop()
{
    if (!m_thread.joinable())
        return;
    m_server->stop();
    m_thread.join();
}

std::string LoopbackHttpServer::baseUrl() const
{
    return m_scheme + "://127.0.0.1:" + std::to_string(m_port);
}

}  // namespace testing_support
