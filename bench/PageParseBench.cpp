// What a page costs once its bytes have arrived: decoding and parsing into
// our DOM (on the browser's network thread), then the page text and every
// link address (on the UI thread).
#include "ForumPages.h"

#include "browser/HtmlDocument.h"
#include "browser/PageBuilder.h"

#include <benchmark/benchmark.h>

namespace {

std::string forumIndexPage()
{
    testing_support::PageContext context;
    context.formhash = "1a2b3c4d";
    context.member = "测试会员";
    return testing_support::fromUtf8(testing_support::indexPage(context), testing_support::ForumCharset::Gbk);
}

// The index page with its thread list repeated to about one megabyte.
std::string megabytePage()
{
    const std::string page = forumIndexPage();
    const size_t listStart = page.find("<tbody>");
    const size_t listEnd = page.rfind("</table>", page.find("<div id=\"footer\""));
    const std::string threads = page.substr(listStart, listEnd - listStart);
    std::string big = page.substr(0, listStart);
    while (big.size() < 1024 * 1024)
        big += threads;
    return big + page.substr(listEnd);
}

void loadPage(benchmark::State& state, const std::string& bytes)
{
    const browser::PageResponse answer{
        .url = QUrl(QStringLiteral("http://127.0.0.1:8780/index.php")),
        .status = 200,
        .contentType = "text/html; charset=gbk",
        .body = QByteArray::fromStdString(bytes),
        .failure = {},
    };
    const qsizetype bodySize = answer.body.size();
    for (auto _ : state) {
        const browser::BuiltPage page = browser::buildPage(answer);
        browser::HtmlDocument& document = *page.document;
        QString text = document.body().innerText();
        benchmark::DoNotOptimize(text);
        browser::ElementCollection& links = document.links();
        for (int i = 0; i < links.length(); ++i) {
            QString href = links.item(i).href();
            benchmark::DoNotOptimize(href);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bodySize);
    state.counters["page_bytes"] = static_cast<double>(bodySize);
}

void BM_ForumIndexPage(benchmark::State& state)
{
    loadPage(state, forumIndexPage());
}
BENCHMARK(BM_ForumIndexPage)->Unit(benchmark::kMillisecond);

void BM_OneMegabytePage(benchmark::State& state)
{
    loadPage(state, megabytePage());
}
BENCHMARK(BM_OneMegabytePage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
