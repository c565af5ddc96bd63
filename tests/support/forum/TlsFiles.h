#pragma once

#include <string>

namespace testing_support {

// The PEM files of a test server that answers https instead of http.
struct TlsFiles {
    std::string certificate;
    std::string key;
};

}  // namespace testing_support
