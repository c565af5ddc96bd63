#pragma once

#include <string>

namespace testing_support {

// A certificate and its private key, PEM files, for a test server that
// answers https instead of http.
struct TlsFiles {
    std::string certificatePath;
    std::string keyPath;
};

}  // namespace testing_support
