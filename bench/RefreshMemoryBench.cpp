// Resident memory of a process that holds both browsers (the forum's and the
// advertising page's), logged in to the forum, after 100 and after 10,000
// refresh cycles of the forum page. Growth between the two is a leak. The
// forum runs in a child process: its request records are not ours.
#include "BenchApplication.h"
#include "ForumProcess.h"
#include "ProcessStatus.h"

#include "browser/HeadlessBrowser.h"
#include "browser/contract/PageText.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

std::string g_forumUrl;

void waitForDocuments(const int& completed, int target)
{
    bench::runEventsUntil([&] { return completed >= target; });
}

void BM_RefreshCycles(benchmark::State& state)
{
    browser::HeadlessBrowser forumBrowser;
    browser::HeadlessBrowser adBrowser;
    int completed = 0, adCompleted = 0;
    QObject::connect(&forumBrowser, &browser::WebBrowser::documentComplete, [&completed] { ++completed; });
    QObject::connect(&adBrowser, &browser::WebBrowser::documentComplete, [&adCompleted] { ++adCompleted; });

    forumBrowser.setPasswordOrigin(QUrl(QString::fromStdString(g_forumUrl)));
    adBrowser.navigate(QString::fromStdString(g_forumUrl + "/announcement.php"));
    forumBrowser.navigate(QString::fromStdString(g_forumUrl + "/logging.php?action=login"));
    waitForDocuments(completed, 1);
    waitForDocuments(adCompleted, 1);
    auto all = forumBrowser.document()->getElementsByTagName(QStringLiteral("input"));
    for (int i = 0; i < all->length(); ++i) {
        if (all->item(i).name() == QLatin1String("username"))
            all->item(i).setValue(QStringLiteral("测试会员"));
        if (all->item(i).name() == QLatin1String("password"))
            all->item(i).setValue(QStringLiteral("ceshi123"));
    }
    forumBrowser.document()->getElementsByTagName(QStringLiteral("BUTTON"))->click();
    waitForDocuments(completed, 3);  // the welcome page, then its meta refresh to the index
    if (!browser::contains(browser::pageText(forumBrowser), QStringLiteral("欢迎回来")))
        state.SkipWithError("the login did not succeed");

    const int cycles = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int cycle = 1; cycle <= cycles; ++cycle) {
            const int target = completed + 1;
            forumBrowser.refresh();
            waitForDocuments(completed, target);
            if (cycle == 100)
                state.counters["rss_after_100_MiB"] = bench::statusMiB("VmRSS:");
        }
    }
    state.counters["rss_after_all_MiB"] = bench::statusMiB("VmRSS:");
    state.counters["peak_rss_MiB"] = bench::statusMiB("VmHWM:");
    state.counters["growth_MiB"] = state.counters["rss_after_all_MiB"] - state.counters["rss_after_100_MiB"];
}
BENCHMARK(BM_RefreshCycles)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarksAgainstForum(argc, argv, g_forumUrl);
}
