// The headless service's own cost while it keeps accounts online, against the
// demo forum running in a process of its own (so that none of its CPU time or
// memory is counted here), with the passwords given directly instead of
// read from the keyring.
//
//   bench_service_cost [--counts 1,2,10,100] [--reloads N] [--bare-gets N] [--peer-ms MS]
//       every figure below, each measurement in a fresh process
//   bench_service_cost --accounts N
//       one service keeping N accounts online, as quellon-onlined does after
//       its start-up check, for a real keep-alive period: the time until all
//       were online (or how many were after 10 minutes), resident memory
//       before and after the period, the CPU time averaged over it, threads
//       and open files
//   bench_service_cost --fast-pace [--reloads N] [--bare-gets N] [--peer-ms MS]
//       one account's session on the main thread whose keep-alive reloads
//       every 4.5 s (the page-load handler's 3 s wait, then 1.5 s online),
//       CPU per reload next to a bare GET of the same page; with --peer-ms,
//       against another tool's CPU per reload measured in the same session
//
// The service's log goes to standard error, as quellon-onlined writes it.
#include "BareGet.h"
#include "BenchApplication.h"
#include "DemoForumProcess.h"
#include "DemoMembers.h"
#include "ProcessStatus.h"

#include "browser/NetworkHost.h"
#include "maker/StartupCheck.h"
#include "platform/CorePlatform.h"
#include "config/Settings.h"
#include "platform/LogOutput.h"
#include "service/AccountSession.h"
#include "service/MallocArenas.h"
#include "service/Service.h"
#include "session/QtSessionTimers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const char* const Usage =
    "usage: bench_service_cost [--counts N,N,...] [--reloads N] [--bare-gets N] [--peer-ms MS]\n"
    "       bench_service_cost --accounts N\n"
    "       bench_service_cost --fast-pace [--reloads N] [--bare-gets N] [--peer-ms MS]\n";

constexpr double OneAccountRssTargetMiB = 15.0;
constexpr double FurtherAccountRssTargetMiB = 1.5;
constexpr int CpuTargetAccounts = 100;
constexpr double CpuPercentTarget = 1.0;
constexpr double PeerRatioTarget = 0.5;

// Once the forum has sent every member the board index: the page-load
// handler's wait on it (3 s), with room to spare.
constexpr int SettleMilliseconds = 4000;
// One keep-alive period, measured in real time.
constexpr int PeriodMilliseconds = session::SessionTimers::KeepAliveMilliseconds;
// The first part of the period, in which no reload is due yet when the
// logins were close enough together: the cost of merely being online.
constexpr int IdleMilliseconds = 40000;
// The fast pace: each reload is handled (page-load handler's wait included)
// 1.5 s before the next, as a script sleeping 1.5 s between reloads does.
constexpr int FastKeepAliveMilliseconds = session::SessionTimers::SettleMilliseconds + 1500;
// The longest wait for every account to be online, well within the watchdog.
constexpr int LoginLimitMilliseconds = 600000;
constexpr unsigned WatchdogSeconds = 1200;

struct Options {
    std::optional<int> accounts;
    bool fastPace = false;
    std::vector<int> counts{1, 2, 10, 100};
    int reloads = 30;
    int bareGets = 200;
    std::optional<double> peerMs;
};

bool parsePositive(const std::string& text, int& number)
{
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 1 || value > demo_members::MaxCount)
        return false;
    number = static_cast<int>(value);
    return true;
}

std::optional<Options> parseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--fast-pace") {
            options.fastPace = true;
            continue;
        }
        if (i + 1 >= argc)
            return std::nullopt;
        const std::string value = argv[++i];
        int number = 0;
        if (name == "--accounts" && parsePositive(value, number)) {
            options.accounts = number;
        } else if (name == "--reloads" && parsePositive(value, number)) {
            options.reloads = number;
        } else if (name == "--bare-gets" && parsePositive(value, number)) {
            options.bareGets = number;
        } else if (name == "--peer-ms") {
            char* end = nullptr;
            options.peerMs = std::strtod(value.c_str(), &end);
            if (value.empty() || *end != '\0' || !(*options.peerMs > 0))
                return std::nullopt;
        } else if (name == "--counts") {
            options.counts.clear();
            for (const QString& count : QString::fromStdString(value).split(QLatin1Char(','))) {
                if (!parsePositive(count.toStdString(), number))
                    return std::nullopt;
                options.counts.push_back(number);
            }
        } else {
            return std::nullopt;
        }
    }
    return options;
}

void onWatchdog(int)
{
    const char message[] = "bench_service_cost: no progress (a login or a page that never came)\n";
    [[maybe_unused]] const auto written = write(STDERR_FILENO, message, sizeof message - 1);
    _exit(2);
}

const char* verdict(bool met)
{
    return met ? "met" : "MISSED";
}

// Follows the accounts through the statuses the service reports (logins
// accepted, keep-alive reloads that found the member's signs) and counts the
// warnings logged. Every line is then written as the service writes it.
class AccountProgress {
public:
    static void install()
    {
        platform::installLogOutput();
        s_serviceHandler = qInstallMessageHandler(record);
    }

    static void watch(service::Service& service)
    {
        QObject::connect(&service, &service::Service::accountStatusChanged, [](const service::AccountStatus& status) {
            if (status.state == service::AccountStatus::State::Online) {
                s_everOnline.insert(status.account);
                s_onlineNow.insert(status.account);
            } else {
                s_onlineNow.erase(status.account);
            }
            QDateTime& lastReload = s_lastKeepAlive[status.account];
            if (status.lastKeepAlive.isValid() && status.lastKeepAlive != lastReload
                && status.state == service::AccountStatus::State::Online) {
                lastReload = status.lastKeepAlive;
                ++s_greetedReloads;
            }
        });
    }

    // Online at least once since the start.
    static int accountsOnline() { return static_cast<int>(s_everOnline.size()); }
    static int accountsOnlineNow() { return static_cast<int>(s_onlineNow.size()); }
    static int greetedReloads() { return s_greetedReloads; }
    static int warnings() { return s_warnings; }

private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type != QtDebugMsg && type != QtInfoMsg)
            ++s_warnings;
        s_serviceHandler(type, context, message);
    }

    static inline QtMessageHandler s_serviceHandler = nullptr;
    static inline std::set<QString> s_everOnline;
    static inline std::set<QString> s_onlineNow;
    static inline std::map<QString, QDateTime> s_lastKeepAlive;
    static inline int s_greetedReloads = 0;
    static inline int s_warnings = 0;
};

// What one service of N accounts costs; printed as "name=value" pairs.
struct AccountsFigures {
    int accounts = 0;
    double rssBeforeMiB = 0;  // the process before the service starts
    double rssOnlineMiB = 0;  // every account online, no keep-alive reload yet
    double rssAfterPeriodMiB = 0;
    double rssAnonAfterPeriodMiB = 0;  // private memory
    double rssFileAfterPeriodMiB = 0;  // mapped files: libraries, ICU's data
    double peakRssMiB = 0;
    double loginSeconds = 0;   // until the last login was accepted; -1: not within LoginLimitMilliseconds
    int onlineAtLimit = 0;     // how many were online when the wait for the logins ended
    int onlineAfterPeriod = 0;
    double periodCpuMs = 0;
    double periodWallMs = 0;
    double idleCpuMs = -1;     // -1: a reload fell into the idle part
    double idleWallMs = 0;
    int reloadsInPeriod = 0;
    int forumRequestsInPeriod = 0;
    int warnings = 0;
    int threads = 0;    // at the end of the period
    int openFiles = 0;  // at the end of the period: sockets to the forum among them
};

void printAccountsFigures(const AccountsFigures& f)
{
    std::printf("accounts=%d rss_before=%.2f rss_online=%.2f rss_after_period=%.2f rss_anon=%.2f rss_file=%.2f "
                "peak_rss=%.2f login_s=%.1f period_cpu_ms=%.1f period_wall_ms=%.0f idle_cpu_ms=%.1f "
                "idle_wall_ms=%.0f reloads=%d forum_requests=%d warnings=%d threads=%d open_files=%d "
                "online_at_limit=%d online_after_period=%d\n",
                f.accounts, f.rssBeforeMiB, f.rssOnlineMiB, f.rssAfterPeriodMiB, f.rssAnonAfterPeriodMiB,
                f.rssFileAfterPeriodMiB, f.peakRssMiB, f.loginSeconds, f.periodCpuMs, f.periodWallMs, f.idleCpuMs,
                f.idleWallMs, f.reloadsInPeriod, f.forumRequestsInPeriod, f.warnings, f.threads, f.openFiles,
                f.onlineAtLimit, f.onlineAfterPeriod);
    std::fflush(stdout);
}

void measureAccounts(int count)
{
    AccountProgress::install();
    // The forum keeps a connection open as a forum's web server does: when
    // it closes one while the service is still reading an answer on it, Qt
    // fails the requests queued behind it, thousands at 10,000 accounts.
    bench::DemoForumProcess demo(QStringLiteral(QUELLON_DEMO_FORUM),
                                 {QStringLiteral("--members"), QString::number(count), QStringLiteral("--keep-alive"),
                                  QStringLiteral("75")});
    AccountsFigures figures;
    figures.accounts = count;
    const config::Settings settings = config::Settings::forSites({QStringLiteral("http://") + demo.forumHost(),
                                                                  QStringLiteral("http://") + demo.makerHost()});
    std::vector<session::Account> accounts;
    for (int number = 1; number <= count; ++number)
        accounts.push_back({QString::fromStdString(demo_members::name(number)),
                            QString::fromStdString(demo_members::password(number))});
    figures.rssBeforeMiB = bench::statusMiB("VmRSS:");

    // As quellon-onlined starts: the start-up check once, then the accounts.
    platform::CorePlatform platform;
    maker::StartupCheck startupCheck(platform, settings, browser::ProxySettings::Environment);
    bool passed = false;
    startupCheck.run([&passed] { passed = true; });
    bench::runEventsUntil([&passed] { return passed; });
    service::Service service(settings, std::move(accounts));
    AccountProgress::watch(service);
    QElapsedTimer clock;
    clock.start();
    service.start();
    // A crowd of logins queues behind the network manager's few connections
    // to the forum. When they do not all get through in time, the figures
    // are those of the service as it stands then, still trying.
    const bool allOnline = bench::runEventsUntilDone([count] { return AccountProgress::accountsOnline() == count; },
                                                     std::min(60000 + 1000 * count, LoginLimitMilliseconds));
    figures.loginSeconds = allOnline ? static_cast<double>(clock.elapsed()) / 1000.0 : -1;
    figures.onlineAtLimit = AccountProgress::accountsOnlineNow();
    // Each welcome page leads on to the board index by a meta refresh: the
    // first request the forum sees with a member's cookie.
    if (allOnline)
        bench::runEventsUntil([&demo, count] { return demo.memberRequestsSeen() >= count; }, 60000 + 1000 * count);
    bench::runEventsFor(SettleMilliseconds);
    figures.rssOnlineMiB = bench::statusMiB("VmRSS:");

    const int reloadsBefore = AccountProgress::greetedReloads();
    const int requestsBefore = demo.memberRequestsSeen();
    const double cpuStart = bench::processCpuMs();
    QElapsedTimer period;
    period.start();
    bench::runEventsFor(IdleMilliseconds);
    figures.idleWallMs = static_cast<double>(period.elapsed());
    if (AccountProgress::greetedReloads() == reloadsBefore && demo.memberRequestsSeen() == requestsBefore)
        figures.idleCpuMs = bench::processCpuMs() - cpuStart;
    bench::runEventsFor(PeriodMilliseconds - IdleMilliseconds);
    figures.periodCpuMs = bench::processCpuMs() - cpuStart;
    figures.periodWallMs = static_cast<double>(period.elapsed());
    figures.reloadsInPeriod = AccountProgress::greetedReloads() - reloadsBefore;
    figures.forumRequestsInPeriod = demo.memberRequestsSeen() - requestsBefore;
    figures.rssAfterPeriodMiB = bench::statusMiB("VmRSS:");
    figures.rssAnonAfterPeriodMiB = bench::statusMiB("RssAnon:");
    figures.rssFileAfterPeriodMiB = bench::statusMiB("RssFile:");
    figures.peakRssMiB = bench::statusMiB("VmHWM:");
    figures.warnings = AccountProgress::warnings();
    figures.threads = static_cast<int>(bench::statusFigure(QStringLiteral("/proc/self/status"), "Threads:"));
    figures.openFiles = bench::openFileCount();
    figures.onlineAfterPeriod = AccountProgress::accountsOnlineNow();
    printAccountsFigures(figures);

    // Every account logged out at once, as on SIGTERM.
    bool finished = false;
    QObject::connect(&service, &service::Service::finished, [&finished] { finished = true; });
    service.stop();
    bench::runEventsUntil([&finished] { return finished; }, 60000);
}

struct FastPaceFigures {
    int reloads = 0;
    double wallSeconds = 0;
    double cpuPerReloadMs = 0;
    int forumRequests = 0;
    bench::BareGetCost bare;       // back to back on a kept connection
    bench::BareGetCost bareFresh;  // each on a new connection, as each reload here is
};

// One account's session as the service runs it, but on the main thread and
// with a keep-alive of a few seconds, so that many reloads fit in a short run.
FastPaceFigures measureFastPace(const Options& options)
{
    platform::installLogOutput();
    platform::tagThisThreadsLogLines(QStringLiteral("demo"));
    bench::DemoForumProcess demo(QStringLiteral(QUELLON_DEMO_FORUM));
    const config::Settings settings = config::Settings::forSites({QStringLiteral("http://") + demo.forumHost(),
                                                                  QStringLiteral("http://") + demo.makerHost()});
    platform::CorePlatform platform;
    session::QtSessionTimers timers(FastKeepAliveMilliseconds);
    bool ended = false;
    // On this thread, as in the service, with the service's proxy settings.
    browser::NetworkHost network(QThread::currentThread(), browser::ProxySettings::Environment);
    service::AccountSession account({QStringLiteral("demo"), QStringLiteral("demo123")}, network, settings, platform,
                                    timers.timers, [&ended](const QString&) { ended = true; });

    // Connected after the session's own handler: a page counts once loaded;
    // the session judges it when it has settled, 3 s later.
    int pagesHandled = 0;
    QString lastPage;
    QObject::connect(&account.forum(), &browser::WebBrowser::documentComplete, [&](const QString& url) {
        ++pagesHandled;
        lastPage = url;
    });
    const auto untilPage = [&](const std::function<bool()>& done) {
        bench::runEventsUntil([&] { return ended || done(); }, 60000);
        if (ended)
            throw std::runtime_error("the demo forum refused the login");
    };

    account.start();
    untilPage([&] {
        return account.state() == session::SessionState::Online && lastPage == demo.indexPage();
    });
    // The first reload opens the measurement, so that it spans whole cycles.
    const int firstReload = pagesHandled + 1;
    untilPage([&] { return pagesHandled >= firstReload; });

    FastPaceFigures figures;
    const int requestsBefore = demo.memberRequestsSeen();
    QElapsedTimer wall;
    wall.start();
    const double cpuStart = bench::processCpuMs();
    for (int reload = 1; reload <= options.reloads; ++reload)
        untilPage([&] { return pagesHandled >= firstReload + reload; });
    figures.cpuPerReloadMs = (bench::processCpuMs() - cpuStart) / options.reloads;
    figures.wallSeconds = static_cast<double>(wall.elapsed()) / 1000.0;
    figures.reloads = options.reloads;
    if (account.state() != session::SessionState::Online || lastPage != demo.indexPage())
        throw std::runtime_error("the session left the online state or the board index during the reloads");
    // The forum has long reported every reload on its output by now.
    figures.forumRequests = demo.memberRequestsSeen() - requestsBefore;

    // Carries no cookie, so the forum answers with its guest view of the
    // index, of much the same size.
    figures.bare = bench::measureBareGets(demo.indexPage(), options.bareGets);
    figures.bareFresh = bench::measureBareGets(demo.indexPage(), options.bareGets, true);
    return figures;
}

void printFastPace(const FastPaceFigures& f, const Options& options)
{
    std::printf("one account at a fast keep-alive pace (a reload every %.1f s; the demo forum in a process of its own)\n",
                FastKeepAliveMilliseconds / 1000.0);
    std::printf("  %-52s %8.3f ms\n", "CPU per keep-alive reload, time between included", f.cpuPerReloadMs);
    std::printf("  %-52s %8.3f ms   (%lld bytes, back to back)\n", "CPU per bare Qt Network GET of the page",
                f.bare.cpuPerGetMs, static_cast<long long>(f.bare.bytesPerGet));
    std::printf("  %-52s %8.3f ms\n", "  the same on a new connection each time", f.bareFresh.cpuPerGetMs);
    std::printf("  %-52s %8.2f\n", "reload / bare GET on a new connection", f.cpuPerReloadMs / f.bareFresh.cpuPerGetMs);
    if (options.peerMs) {
        const double ratio = f.cpuPerReloadMs / *options.peerMs;
        std::printf("  %-52s %8.3f ms\n", "the other tool's CPU per reload (--peer-ms)", *options.peerMs);
        std::printf("  %-52s %8.2f   %8s   %s\n", "ours / the other tool's", ratio, "<= 0.5",
                    verdict(ratio <= PeerRatioTarget));
    }
    std::printf("  reloads: %d in %.1f s, %d seen by the forum; bare GETs: %d\n", f.reloads, f.wallSeconds,
                f.forumRequests, f.bare.gets);
    std::fflush(stdout);
}

// Runs this program again with the arguments; its output, or nothing when it failed.
std::optional<QByteArray> runChild(const QStringList& arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    child.waitForFinished(-1);
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return std::nullopt;
    return child.readAllStandardOutput();
}

QMap<QString, double> pairs(const QByteArray& line)
{
    QMap<QString, double> values;
    for (const QByteArray& pair : line.trimmed().split(' ')) {
        const QList<QByteArray> parts = pair.split('=');
        if (parts.size() == 2)
            values.insert(QString::fromLatin1(parts[0]), parts[1].toDouble());
    }
    return values;
}

int runAll(const Options& options)
{
    std::printf("quellon-onlined cost, each row a fresh process (the demo forum in a process of its own)\n");
    std::printf("%8s %11s %11s %11s %11s %11s %12s %14s %14s %8s %8s %8s %8s\n", "accounts", "RSS online", "RSS after",
                "of which", "peak RSS", "per extra", "logins in", "CPU/60 s", "CPU idle/min", "reloads", "warnings",
                "threads", "online");
    std::printf("%8s %11s %11s %11s %11s %11s %12s %14s %14s %8s %8s %8s %8s\n", "", "MiB", "period MiB",
                "private MiB", "MiB", "MiB", "s", "% of a core", "ms", "", "", "", "at end");
    std::fflush(stdout);
    std::map<int, QMap<QString, double>> rows;
    for (const int count : options.counts) {
        const std::optional<QByteArray> output = runChild({QStringLiteral("--accounts"), QString::number(count)});
        if (!output) {
            std::printf("%8d failed\n", count);
            continue;
        }
        const QMap<QString, double> row = pairs(*output);
        rows[count] = row;
        const double cpuPercent = 100.0 * row[QStringLiteral("period_cpu_ms")] / row[QStringLiteral("period_wall_ms")];
        const double idle = row[QStringLiteral("idle_cpu_ms")];
        const QString idlePerMinute = idle < 0 ? QStringLiteral("(reloads)")
                                               : QString::number(idle * 60000.0 / row[QStringLiteral("idle_wall_ms")], 'f', 1);
        QString perExtra = QStringLiteral("-");
        if (count > 1 && rows.count(1))
            perExtra = QString::number((row[QStringLiteral("rss_after_period")] - rows[1][QStringLiteral("rss_after_period")])
                                           / (count - 1), 'f', 2);
        std::printf("%8d %11.1f %11.1f %11.1f %11.1f %11s %12.1f %14.3f %14s %8.0f %8.0f %8.0f %8.0f\n", count,
                    row[QStringLiteral("rss_online")], row[QStringLiteral("rss_after_period")],
                    row[QStringLiteral("rss_anon")], row[QStringLiteral("peak_rss")], qPrintable(perExtra), row[QStringLiteral("login_s")], cpuPercent,
                    qPrintable(idlePerMinute), row[QStringLiteral("reloads")], row[QStringLiteral("warnings")],
                    row[QStringLiteral("threads")], row[QStringLiteral("online_after_period")]);
        std::fflush(stdout);
    }

    std::printf("\n  %-58s %10s %10s\n", "", "measured", "target");
    if (rows.count(1)) {
        const double one = rows[1][QStringLiteral("rss_after_period")];
        std::printf("  %-58s %6.1f MiB %6s MiB  %s\n", "one account: RSS online, after a keep-alive period", one,
                    "<= 15", verdict(one <= OneAccountRssTargetMiB));
        for (const auto& [count, row] : rows) {
            if (count == 1)
                continue;
            const double extra = (row[QStringLiteral("rss_after_period")] - one) / (count - 1);
            const std::string label = "each further account, " + std::to_string(count) + " in one process";
            std::printf("  %-58s %6.2f MiB %6s MiB  %s\n", label.c_str(), extra, "<= 1.5",
                        verdict(extra <= FurtherAccountRssTargetMiB));
        }
    }
    if (rows.count(CpuTargetAccounts)) {
        const auto& row = rows[CpuTargetAccounts];
        const double percent = 100.0 * row[QStringLiteral("period_cpu_ms")] / row[QStringLiteral("period_wall_ms")];
        std::printf("  %-58s %6.3f %%   %6s %%    %s\n", "100 accounts: CPU over a keep-alive period (one core)", percent,
                    "< 1", verdict(percent < CpuPercentTarget));
    }
    std::printf("\n");
    std::fflush(stdout);

    QStringList fastPace{QStringLiteral("--fast-pace"), QStringLiteral("--reloads"), QString::number(options.reloads),
                         QStringLiteral("--bare-gets"), QString::number(options.bareGets)};
    if (options.peerMs)
        fastPace << QStringLiteral("--peer-ms") << QString::number(*options.peerMs);
    const std::optional<QByteArray> output = runChild(fastPace);
    std::fputs(output ? output->constData() : "one account at a fast keep-alive pace: failed\n", stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> options = parseOptions(argc, argv);
    if (!options) {
        std::fputs(Usage, stderr);
        return 2;
    }
    QCoreApplication application(argc, argv);
    try {
        if (!options->accounts && !options->fastPace)
            return runAll(*options);
        std::signal(SIGALRM, onWatchdog);
        alarm(WatchdogSeconds);
        // As quellon-onlined sets its memory up.
        service::limitMallocArenas();
        if (options->accounts)
            measureAccounts(*options->accounts);
        else
            printFastPace(measureFastPace(*options), *options);
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "bench_service_cost: %s\n", failure.what());
        return 1;
    }
}
