#pragma once

#include "ConnectionPolicy.h"
#include "TlsFiles.h"

#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

namespace testing_support {

// A cpp-httplib server on 127.0.0.1 (http, or https with a certificate) that
// answers from a thread of its own, so it keeps serving while the caller's
// thread is blocked. Register the handlers on server() before start(); the
// destructor stops and joins it.
class LoopbackHttpServer {
public:
    using Tls = TlsFiles;

    explicit LoopbackHttpServer(const ConnectionPolicy& connections = {});
    // Serves https with this certificate. Throws std::runtime_error when the
    // files cannot be used.
    explicit LoopbackHttpServer(const Tls& tls, const ConnectionPolicy& connections = {});
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    httplib::Server& server() { return *m_server; }

    // Binds 127.0.0.1 (port 0: an ephemeral port) and starts answering.
    // Throws std::runtime_error when the port cannot be bound.
    void start(int port = 0);
    void stop();

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>", or https
    std::string baseUrl() const;

private:
    void configure(const ConnectionPolicy& connections);

    std::unique_ptr<httplib::Server> m_server;
    std::string m_scheme;
    std::thread m_thread;
    int m_port = 0;
};

}  // namespace testing_support
