#pragma once

#include <QtGlobal>

#include <chrono>

namespace browser {

// Guards against hostile or broken servers. The defaults are what the
// program runs with; tests shrink them to reach the limits quickly.
struct EngineLimits {
    // A load (all of its redirects included) that has not finished by then fails.
    std::chrono::milliseconds transferTimeout{30000};
    // A response body larger than this makes the load fail. Real forum pages
    // are well under 1 MB; with the parse limits this keeps the parse of any
    // page (on the network thread) under a second and the process under 150 MB.
    qint64 maxResponseBytes = 4 * 1024 * 1024;
    // Redirects followed per load; one more makes the load fail.
    int maxRedirects = 20;
    // How far the network stack may read ahead of the size check; without a
    // bound it buffers hundreds of megabytes of an endless body first.
    qint64 readBufferBytes = 1024 * 1024;
};

}  // namespace browser
