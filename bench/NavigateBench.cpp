// The cost of one page load through the engine next to a bare network GET of
// the same 30 KB GBK page, in the same run. CPU time is that of the whole
// process (UI thread, network threads); the forum runs in a child process so
// that its CPU time is not counted.
#include "BenchApplication.h"
#include "ForumProcess.h"

#include "browser/HeadlessBrowser.h"

#include <benchmark/benchmark.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <cstdio>
#include <map>

namespace {

std::string g_forumUrl;

QString indexAddress()
{
    return QString::fromStdString(g_forumUrl + "/index.php");
}

void BM_EngineNavigate(benchmark::State& state)
{
    browser::HeadlessBrowser browser;
    int completed = 0;
    QObject::connect(&browser, &browser::WebBrowser::documentComplete, [&completed] { ++completed; });
    for (auto _ : state) {
        const int target = completed + 1;
        browser.navigate(indexAddress());
        bench::runEventsUntil([&] { return completed >= target; });
    }
}
BENCHMARK(BM_EngineNavigate)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(3.0);

void BM_BareGet(benchmark::State& state)
{
    QNetworkAccessManager manager;
    const QNetworkRequest request{QUrl(indexAddress())};
    int64_t bytes = 0;
    for (auto _ : state) {
        QNetworkReply* reply = manager.get(request);
        bench::runEventsUntil([reply] { return reply->isFinished(); });
        bytes += reply->readAll().size();
        reply->deleteLater();
    }
    state.counters["page_bytes"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BareGet)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// Prints the usual table, then the engine's cost against the bare GET.
class ComparingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions, compare the medians; the single runs and the
        // other aggregates (mean, stddev, cv) would mislead.
        for (const Run& run : runs) {
            const bool single = run.run_type == Run::RT_Iteration;
            if ((single && run.repetitions <= 1) || run.aggregate_name == "median")
                m_cpuMicroseconds[run.run_name.function_name] = run.GetAdjustedCPUTime();
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double engine = m_cpuMicroseconds["BM_EngineNavigate"];
        const double bare = m_cpuMicroseconds["BM_BareGet"];
        if (bare > 0 && engine > 0)
            std::printf("engine / bare GET CPU: %.2f   engine - bare GET: %.3f ms CPU per page (target: at most 2 ms)\n",
                        engine / bare, (engine - bare) / 1000.0);
    }

private:
    std::map<std::string, double> m_cpuMicroseconds;
};

}  // namespace

int main(int argc, char** argv)
{
    ComparingReporter reporter;
    return bench::runBenchmarksAgainstForum(argc, argv, g_forumUrl, &reporter);
}
