// The CPU time one GET of the forum's board index costs with Qt Network
// (what the engine's loader uses) and with libcurl, in the same process,
// against the demo forum in a process of its own: back to back on a kept
// connection, and on a fresh connection each time, as a keep-alive reload
// a minute after the last one gets. libcurl runs twice: blocking (its easy
// interface) and as the engine would have to run it, its multi interface
// driven by Qt's event loop (socket notifiers and a timer). All accept gzip
// and decompress it.
//
//   bench_http_clients [--gets N]
#include "BareGet.h"
#include "BenchApplication.h"
#include "DemoForumProcess.h"
#include "ProcessStatus.h"

#include <curl/curl.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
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

// libcurl's multi interface on Qt's event loop: libcurl says which sockets
// to watch and when it wants to be woken; a socket notifier per socket and
// direction and one single-shot timer hand those events back to it.
class CurlOnEventLoop {
public:
    CurlOnEventLoop()
        : m_multi(curl_multi_init())
    {
        if (!m_multi)
            throw std::runtime_error("libcurl cannot make a multi handle");
        curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &CurlOnEventLoop::watchSocket);
        curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
        curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &CurlOnEventLoop::wakeAfter);
        curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { act(CURL_SOCKET_TIMEOUT, 0); });
    }
    ~CurlOnEventLoop()
    {
        m_watches.clear();
        curl_multi_cleanup(m_multi);
    }
    CurlOnEventLoop(const CurlOnEventLoop&) = delete;
    CurlOnEventLoop& operator=(const CurlOnEventLoop&) = delete;

    // One transfer, run to its end by the event loop.
    CURLcode perform(CURL* easy)
    {
        m_finished = false;
        curl_multi_add_handle(m_multi, easy);
        bench::runEventsUntil([this] { return m_finished; });
        curl_multi_remove_handle(m_multi, easy);
        return m_result;
    }

private:
    struct Watch {
        std::unique_ptr<QSocketNotifier> read;
        std::unique_ptr<QSocketNotifier> write;
    };

    static int watchSocket(CURL*, curl_socket_t socket, int what, void* self, void*)
    {
        auto* loop = static_cast<CurlOnEventLoop*>(self);
        // The notifier that reported may be the one replaced: it goes once the event is over.
        if (auto old = loop->m_watches.find(socket); old != loop->m_watches.end()) {
            for (std::unique_ptr<QSocketNotifier>* notifier : {&old->second.read, &old->second.write})
                if (*notifier) {
                    (*notifier)->setEnabled(false);
                    notifier->release()->deleteLater();
                }
            loop->m_watches.erase(old);
        }
        if (what == CURL_POLL_REMOVE)
            return 0;
        Watch& watch = loop->m_watches[socket];
        if (what & CURL_POLL_IN)
            watch.read = loop->notifier(socket, QSocketNotifier::Read, CURL_CSELECT_IN);
        if (what & CURL_POLL_OUT)
            watch.write = loop->notifier(socket, QSocketNotifier::Write, CURL_CSELECT_OUT);
        return 0;
    }

    static int wakeAfter(CURLM*, long milliseconds, void* self)
    {
        auto* loop = static_cast<CurlOnEventLoop*>(self);
        if (milliseconds < 0)
            loop->m_timer.stop();
        else
            loop->m_timer.start(int(milliseconds));
        return 0;
    }

    std::unique_ptr<QSocketNotifier> notifier(curl_socket_t socket, QSocketNotifier::Type type, int event)
    {
        auto notifier = std::make_unique<QSocketNotifier>(socket, type);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [this, socket, event] { act(socket, event); });
        return notifier;
    }

    void act(curl_socket_t socket, int events)
    {
        int running = 0;
        curl_multi_socket_action(m_multi, socket, events, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &queued)) {
            if (message->msg == CURLMSG_DONE) {
                m_result = message->data.result;
                m_finished = true;
            }
        }
    }

    CURLM* m_multi;
    std::map<curl_socket_t, Watch> m_watches;
    QTimer m_timer;
    bool m_finished = false;
    CURLcode m_result = CURLE_OK;
};

Cost curlGets(const QString& address, int gets, bool freshConnection, CurlOnEventLoop* eventLoop = nullptr)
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
        if ((eventLoop ? eventLoop->perform(curl) : curl_easy_perform(curl)) != CURLE_OK)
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
        std::printf("  %-14s %21.3f ms %21.3f ms   (%lld bytes)\n", "libcurl easy", curlKept.cpuPerGetMs,
                    curlFresh.cpuPerGetMs, curlKept.bytesPerGet);
        CurlOnEventLoop eventLoop;
        const Cost multiKept = curlGets(demo.indexPage(), gets, false, &eventLoop);
        const Cost multiFresh = curlGets(demo.indexPage(), gets, true, &eventLoop);
        std::printf("  %-14s %21.3f ms %21.3f ms   (%lld bytes)\n", "libcurl multi", multiKept.cpuPerGetMs,
                    multiFresh.cpuPerGetMs, multiKept.bytesPerGet);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "bench_http_clients: %s\n", failure.what());
        return 1;
    }
    curl_global_cleanup();
    return 0;
}
