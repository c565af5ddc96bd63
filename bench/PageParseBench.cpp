// What the UI thread spends on a page once its bytes have arrived: decoding,
// parsing into our DOM, the page text and every link address.
#include "ForumPages.h"

#include "browser/DomFactory.h"
#include "browser/HtmlDecoding.h"
#include "browser/HtmlDocument.h"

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
    const QByteArray body = QByteArray::fromStdString(bytes);
    for (auto _ : state) {
        const browser::DecodedHtml decoded = browser::decodeHtml(body, "text/html; charset=gbk");
        browser::HtmlDocument document(QUrl(QStringLiteral("http://127.0.0.1:8780/index.php")), decoded.encoding, {});
        browser::buildDomTree(document, decoded.text.toUtf8());
        QString text = document.body().innertext();
        benchmark::DoNotOptimize(text);
        browser::ElementCollection& links = document.links();
        for (int i = 0; i < links.length(); ++i) {
            QString href = links.item(i).href();
            benchmark::DoNotOptimize(href);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * body.size());
    state.counters["page_bytes"] = static_cast<double>(body.size());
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
