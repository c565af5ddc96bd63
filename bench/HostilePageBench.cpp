// The worst pages and answers a hostile server can send, each in a fresh
// process: the time until the engine is done with the answer, how long the
// UI thread is held at most meanwhile (the longest gap between ticks of a
// 10 ms timer), how long the session's reading of the page then takes (its
// text and every link address, or for a login form the click on its button
// that builds the form's entry list; also on the UI thread), the peak resident
// memory of the process, and the elements of the document kept.
//
//   bench_hostile_pages            runs every case and prints a table
//   bench_hostile_pages <case>     runs one case
#include "BenchApplication.h"
#include "LoopbackHttpServer.h"
#include "ProcessStatus.h"

#include "browser/HeadlessBrowser.h"
#include "browser/contract/PageText.h"
#include "maker/TextFetch.h"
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

// Formatting elements that all differ (so that none replaces another),
// opened inside a block that then closes: every later text run re-opens all
// of them.
std::string reopenedFormatting(size_t distinct, size_t textRuns)
{
    std::string out = "<div>";
    for (size_t i = 0; i < distinct; ++i)
        out += "<b a" + std::to_string(i) + ">";
    return out + "</div>" + repeated("<p>x</p>", textRuns);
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
    int elements = 0;   // in the document the engine kept: 3 (html, head, body) for a page it refused
};

// The session's reading of a loaded page: its text and every link address.
void readTextAndLinks(browser::WebBrowser& engine)
{
    QString text = browser::pageText(engine);
    browser::ElementCollection& links = engine.document()->links();
    for (int i = 0; i < links.length(); ++i)
        text += links.item(i).href();
}

// The login's click on the page's first button: its form's entry list is
// built on the UI thread.
void clickFirstButton(browser::WebBrowser& engine)
{
    engine.document()->getElementsByTagName(QStringLiteral("BUTTON"))->click();
}

// Serves the page at /page and loads it in the engine, then reloads it as
// often as asked (the keep-alive reload: old and new page meet), then reads it.
Figures loadPage(const std::function<void(httplib::Response&)>& answer, int reloads = 0,
                 const std::function<void(browser::WebBrowser&)>& read = readTextAndLinks)
{
    testing_support::LoopbackHttpServer server;
    server.server().Get("/page", [&answer](const auto&, auto& response) { answer(response); });
    server.start();
    browser::HeadlessBrowser engine;
    bool done = false;
    QObject::connect(&engine, &browser::WebBrowser::documentComplete, [&done] { done = true; });
    StallMeter stalls;
    QElapsedTimer wall;
    wall.start();
    engine.navigate(QString::fromStdString(server.baseUrl() + "/page"));
    bench::runEventsUntil([&done] { return done; }, 600000);
    for (int i = 0; i < reloads; ++i) {
        done = false;
        engine.refresh();
        bench::runEventsUntil([&done] { return done; }, 600000);
    }
    const qint64 stall = stalls.longestMs();
    const qint64 loaded = wall.elapsed();
    QElapsedTimer reading;
    reading.start();
    read(engine);
    return {loaded, stall, reading.elapsed(), engine.document()->all().length()};
}

Figures servePage(const std::string& body, int reloads = 0,
                  const std::function<void(browser::WebBrowser&)>& read = readTextAndLinks)
{
    // A type the server does not compress: the engine reads the bytes as they are.
    return loadPage(
        [&body](httplib::Response& response) { response.set_content(body, "application/octet-stream; charset=utf-8"); },
        reloads, read);
}

// Ordinary forum markup (a thread list: rows of links and text), about 120 bytes
// per element, up to the size cap.
std::string honestForumPage()
{
    std::string page = "<html><head><title>论坛</title></head><body><table>";
    for (int row = 0; page.size() < 4 * 1024 * 1024 - 1024; ++row) {
        const std::string n = std::to_string(row);
        page += "<tr><td class=\"subject\"><a href=\"viewthread.php?tid=" + n + "\">主题 " + n
            + " 关于论坛升级与在线时间的讨论，欢迎大家踊跃发言参与</a></td><td class=\"author\">会员" + n
            + "<br>2024-05-01 12:00</td><td class=\"nums\">12 / 3456 回复与查看的次数</td><td class=\"excerpt\">"
            + repeated("楼主您好，这个版本升级以后在线时间的统计方式有所变化，请大家留意公告。", 5) + "</td></tr>";
    }
    return page + "</table></body></html>";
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
    maker::TextFetch fetch(browser::ProxySettings::Environment);
    bool answered = false;
    StallMeter stalls;
    QElapsedTimer wall;
    wall.start();
    fetch.fetch(QUrl(QString::fromStdString(server.baseUrl() + "/version")), [&answered](const auto&) { answered = true; });
    bench::runEventsUntil([&answered] { return answered; });
    return {wall.elapsed(), stalls.longestMs(), 0, 0};
}

Figures encodeMillionCharacters()
{
    QString text(1000000, QChar(u'测'));
    text[0] = QChar(0xD55C);  // a Korean syllable, not in GBK: the slow path from the first character on
    QElapsedTimer wall;
    wall.start();
    const QByteArray encoded = browser::encodeWithCharacterReferences(text, "GBK");
    return {wall.elapsed(), wall.elapsed(), 0, 0};
}

const std::map<std::string, std::function<Figures()>>& cases()
{
    static const std::map<std::string, std::function<Figures()>> all{
        {"1-nesting-h1-div-x100k", [] { return servePage(repeated("<h1><div>", 100000)); }},
        {"1-nesting-button-table-td-x100k", [] { return servePage(repeated("<button><table><td>", 100000)); }},
        {"2-links-16MiB", [] { return servePage(toSize("<a href=x>", 16 * 1024 * 1024)); }},
        {"2-links-200k", [] { return servePage(repeated("<a href=x>", 200000)); }},
        {"2-links-4MiB", [] { return servePage(toSize("<a href=x>", 4 * 1024 * 1024 - 16)); }},
        // At the limits: with html, head and body, 50,000 elements.
        {"2-accepted-50k-elements-150k-attributes",
         [] { return servePage(repeated("<a href=x id=y class=z>", 49997)); }},
        {"2-accepted-depth-4000-and-46k-links",
         [] { return servePage(repeated("<div>", 4000) + repeated("<a href=x>", 45997)); }},
        {"2-accepted-4MiB-text", [] { return servePage("<p>" + toSize("text ", 4 * 1024 * 1024 - 64)); }},
        {"2-accepted-580-tags-of-256-attributes",
         [] { return servePage(repeated("<b " + distinctAttributes(1165) + ">", 580)); }},
        {"2-attributes-one-tag-1MiB", [] { return servePage("<a " + distinctAttributes(1024 * 1024) + ">"); }},
        {"6-comment-closed-by-dash-dash-bang-then-100k-div",
         [] { return servePage("<!-- a --!>" + repeated("<div>", 100000)); }},
        {"6-raw-text-tag-inside-select-then-30k-div",
         [] { return servePage("<select><xmp></select>" + repeated("<div>", 30000)); }},
        {"6-form-closing-around-open-div-x24k", [] { return servePage(repeated("<form><div></form>", 24000)); }},
        {"6-b-div-end-b-x24k", [] { return servePage(repeated("<b><div></b>", 24000)); }},
        {"6-self-closed-div-inside-svg-x24k", [] { return servePage(repeated("<svg><div/></svg>", 24000)); }},
        {"6-end-p-x1M", [] { return servePage(repeated("</p>", 1000000)); }},
        {"6-reopened-formatting-16KB-1M-elements", [] { return servePage(reopenedFormatting(1000, 1000)); }},
        {"6-reopened-formatting-33KB-4M-elements", [] { return servePage(reopenedFormatting(2000, 2000)); }},
        {"6-reopened-formatting-110KB-36M-elements", [] { return servePage(reopenedFormatting(4000, 9000)); }},
        {"6-forms-48800-then-text-to-4MiB",
         [] {
             const std::string forms = "<svg>" + repeated("<form/>", 48800);
             return servePage(forms + toSize("text ", 4 * 1024 * 1024 - forms.size() - 16));
         }},
        {"7-honest-4MiB-forum-page-reloaded", [] { return servePage(honestForumPage(), 1); }},
        // At the limits, clicked: every control asks whether a fieldset disables it.
        {"8-click-in-disabled-fieldset-of-49990-inputs",
         [] {
             return servePage("<form method=post action=x><fieldset disabled>" + repeated("<input name=a>", 49990)
                                  + "<legend><button name=go>",
                              0, clickFirstButton);
         }},
        {"8-click-in-form-at-depth-4000-of-45990-inputs",
         [] {
             return servePage("<form method=post action=x>" + repeated("<div>", 4000) + repeated("<input name=a>", 45990)
                                  + "<button name=go>",
                              0, clickFirstButton);
         }},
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
        std::printf("%lld %lld %lld %.0f %d\n", static_cast<long long>(figures.wallMs),
                    static_cast<long long>(figures.stallMs), static_cast<long long>(figures.readMs),
                    bench::statusMiB("VmHWM:"), figures.elements);
        return 0;
    }
    std::printf("%-42s %10s %14s %12s %14s %10s\n", "case", "load ms", "UI stall ms", "read ms", "peak RSS MiB",
                "elements");
    for (const auto& [name, run] : cases()) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QString::fromStdString(name)});
        child.waitForFinished(-1);
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        if (child.exitCode() != 0 || figures.size() != 5) {
            std::printf("%-42s failed (exit %d)\n", name.c_str(), child.exitCode());
            continue;
        }
        std::printf("%-42s %10s %14s %12s %14s %10s\n", name.c_str(), figures[0].constData(),
                    figures[1].constData(), figures[2].constData(), figures[3].constData(), figures[4].constData());
        std::fflush(stdout);
    }
    return 0;
}
