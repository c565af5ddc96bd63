#pragma once

#include "LoopbackHttpServer.h"

#include <string>

namespace testing_support {

// A self-signed certificate for 127.0.0.1, made by the openssl tool in a
// directory of its own that goes with the object. Throws std::runtime_error
// when it cannot be made.
class TestCertificate {
public:
    TestCertificate();
    ~TestCertificate();
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    const LoopbackHttpServer::Tls& files() const { return m_files; }

private:
    std::string m_directory;
    LoopbackHttpServer::Tls m_files;
};

}  // namespace testing_support
