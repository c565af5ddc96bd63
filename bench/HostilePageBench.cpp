// The worst pages and answers a hostile server can send, each in a fresh
// process: the time until the engine is done with the answer, how long the
// UI thread is held at most meanwhile (the longest gap between ticks of a
// 10 ms timer), how long the session's reading of the page then takes (its
// text and every link address, also on the UI thread), and the peak
// resident memory of the process.
//
//   bench_hostile_pages            runs every case and prints a table
//   bench_hostile_pages <case>     runs one case
#include "BenchApplication.h"
#include "LoopbackHttpServer.h"
#include "ProcessStatus.h"

#include "browser/HeadlessBrowser.h"
#include "browser/PageText.h"
#include "maker/FetchUrlText.h"
#include "platform/CorePlatform.h"
#if __has_include("browser/Charset.h")
#include "browser/Charset.h"
#else
#include "browser/CharsetLabels.h"
#endif

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace {

std::string repeated(const std::string& piece, size_t count)
{
    std::string out;
    out.reserve(piece.size() * count);
    for (size_t i = 0; i < count; ++i)
        out += piece;
    return out;
}

std::string toSize(const std::string& piece, size_t bytes)
{
    return repeated(piece, bytes / piece.size());
}

// Attribute names that all differ ("a0 a1 a2 ..."), about that many bytes.
std::string distinctAttributes(size_t bytes)
{
    std::string out;
    for (size_t i = 0; out.size() < bytes; ++i)
        out += 'a' + std::to_string(i) + ' ';
    return out;
}

// The longest time the UI thread went without handling a 10 ms timer tick.
class StallMeter {
public:
    StallMeter()
    {
        m_clock.start();
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_clock.restart());
        });
        m_tick.start(10);
    }
    qint64 longestMs() const { return std::max(m_longest, m_clock.elapsed()); }

private:
    QTimer m_tick;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

struct Figures {
    qint64 wallMs = 0;
    qint64 stallMs = 0;
    qint64 readMs = 0;  // the session's reading of the page: its text and every link address
};

// Serves the page at /page and loads it in the engine.
Figures loadPage(const std::function<void(httplib::Response&)>& answer)
{
    testing_support::LoopbackHttpServer server;
    server.server().Get("/page", [&answer](const auto&, auto& response) { answer(response); });
    server.start();
    browser::HeadlessBrowser engine;
    bool done = false;
    QObject::connect(&engine, &browser::WebBrowser::DocumentComplete, [&done] { done = true; });
    StallMeter stalls;
    QElapsedTimer wall;
    wall.start();
    engine.Navigate(QString::fromStdString(server.baseUrl() + "/page"));
    bench::runEventsUntil([&done] { return done; }, 600000);
    const qint64 stall = stalls.longestMs();
    const qint64 loaded = wall.elapsed();
    QElapsedTimer reading;
    reading.start();
    auto document = engine.Document();
    QString text = browser::pageText(engine);
    browser::ElementCollection& links = document->links();
    for (int i = 0; i < links.length(); ++i)
        text += links.item(i).href();
    return {loaded, stall, reading.elapsed()};
}

Figures servePage(const std::string& body)
{
    // A type the server does not compress: the engine reads the bytes as they are.
    return loadPage([&body](httplib::Response& response) {
        response.set_content(body, "application/octet-stream; charset=utf-8");
    });
}

void endless(httplib::Response& response)
{
    response.set_chunked_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
        static const std::string chunk(64 * 1024, 'x');
        return sink.write(chunk.data(), chunk.size());
    });
}

Figures makerFetchOfAnEndlessBody()
{
    testing_support::LoopbackHttpServer server;
    server.server().Get("/version", [](const auto&, auto& response) { endless(response); });
    server.start();
    platform::CorePlatform platform;
    qint16 limit = 5;
    StallMeter stalls;
    QElapsedTimer wall;
    wall.start();
    maker::FetchUrlText(platform, QString::fromStdString(server.baseUrl() + "/version"), QString(), limit);
    return {wall.elapsed(), stalls.longestMs(), 0};
}

Figures encodeMillionCharacters()
{
    QString text(1000000, QChar(u'测'));
    text[0] = QChar(0xD55C);  // a Korean syllable, not in GBK: the slow path from the first character on
    QElapsedTimer wall;
    wall.start();
    const QByteArray encoded = browser::encodeWithCharacterReferences(text, "GBK");
    return {wall.elapsed(), wall.elapsed(), 0};
}

const std::map<std::string, std::function<Figures()>>& cases()
{
    static const std::map<std::string, std::function<Figures()>> all{
        {"1-nesting-h1-div-x100k", [] { return servePage(repeated("<h1><div>", 100000)); }},
        {"1-nesting-button-table-td-x100k", [] { return servePage(repeated("<button><table><td>", 100000)); }},
        {"2-links-16MiB", [] { return servePage(toSize("<a href=x>", 16 * 1024 * 1024)); }},
        {"2-links-200k", [] { return servePage(repeated("<a href=x>", 200000)); }},
        {"2-links-4MiB", [] { return servePage(toSize("<a href=x>", 4 * 1024 * 1024 - 16)); }},
        {"2-accepted-50k-elements-150k-attributes",
         [] { return servePage(repeated("<a href=x id=y class=z>", 50000)); }},
        {"2-accepted-depth-4000-and-46k-links",
         [] { return servePage(repeated("<div>", 4000) + repeated("<a href=x>", 46000)); }},
        {"2-accepted-4MiB-text", [] { return servePage("<p>" + toSize("text ", 4 * 1024 * 1024 - 64)); }},
        {"2-accepted-580-tags-of-256-attributes",
         [] { return servePage(repeated("<b " + distinctAttributes(1165) + ">", 580)); }},
        {"2-attributes-one-tag-1MiB", [] { return servePage("<a " + distinctAttributes(1024 * 1024) + ">"); }},
        {"3-engine-endless-body", [] { return loadPage(endless); }},
        {"4-maker-endless-body", makerFetchOfAnEndlessBody},
        {"5-form-encoder-1M-chars", encodeMillionCharacters},
    };
    return all;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 2) {
        const auto found = cases().find(argv[1]);
        if (found == cases().end())
            return 2;
        const Figures figures = found->second();
        std::printf("%lld %lld %lld %.0f\n", static_cast<long long>(figures.wallMs),
                    static_cast<long long>(figures.stallMs), static_cast<long long>(figures.readMs),
                    bench::statusMiB("VmHWM:"));
        return 0;
    }
    std::printf("%-42s %10s %14s %12s %14s\n", "case", "load ms", "UI stall ms", "read ms", "peak RSS MiB");
    for (const auto& [name, run] : cases()) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QString::fromStdString(name)});
        child.waitForFinished(-1);
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        if (child.exitCode() != 0 || figures.size() != 4) {
            std::printf("%-42s failed (exit %d)\n", name.c_str(), child.exitCode());
            continue;
        }
        std::printf("%-42s %10s %14s %12s %14s\n", name.c_str(), figures[0].constData(), figures[1].constData(),
                    figures[2].constData(), figures[3].constData());
        std::fflush(stdout);
    }
    return 0;
}
