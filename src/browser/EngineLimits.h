#pragma once

#include <QtGlobal>

#include <chrono>

namespace browser {

// Guards against hostile or broken servers. The defaults are what the
// program runs with; tests shrink them to reach the limits quickly.
struct EngineLimits {
    // A load (all of its redirects included) that has not finished by then fails.
    std::chrono::milliseconds transferTimeout{30000};
    // A response body larger than this makes the load fail.
    qint64 maxResponseBytes = 16 * 1024 * 1024;
    // Redirects followed per load; one more makes the load fail.
    int maxRedirects = 20;
};

}  // namespace browser
