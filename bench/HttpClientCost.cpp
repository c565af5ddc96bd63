// The CPU time one GET of the forum's board index costs with Qt Network
// (what the engine's loader uses) and with libcurl, in the same process,
// against the demo forum in a process of its own: back to back on a kept
// connection, and on a fresh connection each time, as a keep-alive reload
// a minute after the last one gets. Both accept gzip and decompress it.
//
//   bench_http_clients [--gets N]
#include "BareGet.h"
#include "BenchApplication.h"
#include "DemoForumProcess.h"
#include "ProcessStatus.h"

#include <curl/curl.h>

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

struct Cost {
    double cpuPerGetMs = 0;
    long long bytesPerGet = 0;
};

size_t appendBody(char* data, size_t size, size_t count, void* body)
{
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

Cost curlGets(const QString& address, int gets, bool freshConnection)
{
    CURL* curl = curl_easy_init();
    if (!curl)
        throw std::runtime_error("libcurl cannot make a handle");
    std::string body;
    const QByteArray url = address.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, freshConnection ? 1L : 0L);
    const auto get = [&] {
        body.clear();
        if (curl_easy_perform(curl) != CURLE_OK)
            throw std::runtime_error("libcurl's GET failed");
        return static_cast<long long>(body.size());
    };
    get();
    Cost cost;
    const double cpuStart = bench::processCpuMs();
    for (int i = 0; i < gets; ++i)
        cost.bytesPerGet += get();
    cost.cpuPerGetMs = (bench::processCpuMs() - cpuStart) / gets;
    cost.bytesPerGet /= gets;
    curl_easy_cleanup(curl);
    return cost;
}

}  // namespace

int main(int argc, char** argv)
{
    int gets = 300;
    if (argc == 3 && std::string(argv[1]) == "--gets")
        gets = std::atoi(argv[2]);
    if ((argc != 1 && argc != 3) || gets < 1) {
        std::fputs("usage: bench_http_clients [--gets N]\n", stderr);
        return 2;
    }
    QCoreApplication application(argc, argv);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    try {
        bench::DemoForumProcess demo(QStringLiteral(QUELLON_DEMO_FORUM));
        std::printf("CPU per GET of the board index (guest view), %d GETs each, one process\n", gets);
        std::printf("  %-14s %24s %24s\n", "client", "kept connection", "fresh connection");
        const bench::BareGetCost qtKept = bench::measureBareGets(demo.indexPage(), gets);
        const bench::BareGetCost qtFresh = bench::measureBareGets(demo.indexPage(), gets, true);
        std::printf("  %-14s %21.3f ms %21.3f ms   (%lld bytes)\n", "Qt Network", qtKept.cpuPerGetMs,
                    qtFresh.cpuPerGetMs, static_cast<long long>(qtKept.bytesPerGet));
        const Cost curlKept = curlGets(demo.indexPage(), gets, false);
        const Cost curlFresh = curlGets(demo.indexPage(), gets, true);
        std::printf("  %-14s %21.3f ms %21.3f ms   (%lld bytes)\n", "libcurl", curlKept.cpuPerGetMs,
                    curlFresh.cpuPerGetMs, curlKept.bytesPerGet);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "bench_http_clients: %s\n", failure.what());
        return 1;
    }
    curl_global_cleanup();
    return 0;
}
