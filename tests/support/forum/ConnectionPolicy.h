#pragma once

#include <chrono>
#include <cstddef>

namespace testing_support {

// How the server keeps connections. Each open connection holds one of its
// threads while it waits for the next request, so a long wait needs a thread
// for every connection the clients may keep open at once.
struct ConnectionPolicy {
    // Short by default, so that stopping the server never waits long.
    std::chrono::seconds keepAlive{1};
    // Requests answered on one connection before the server closes it.
    std::size_t requestsPerConnection = 5;
    // 0: the library's default (at least 8).
    std::size_t threads = 0;
};

}  // namespace testing_support
