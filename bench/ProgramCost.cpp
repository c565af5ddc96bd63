// The program's own cost while it keeps a member online, and how long its
// UI thread ever goes without handling events. The program is built as the
// real binary builds it (the real platform and tray), on the offscreen
// platform, against the demo forum running in a process of its own so that
// every CPU second and every resident page counted here is the program's.
// It logs in like a user; its keep-alive period is shortened to 10.5 s
// instead of 60 s (room for the three pages of a new login after a drop,
// each judged 3 s after it loaded), so that many reloads fit in a short run. Then the forum forgets the login and the program logs
// in again by itself, the user logs out, logs in again, and the program
// logs out on its way out, while a 10 ms timer measures the longest stall
// (all but the reloads and the idle time whose CPU is measured).
//
// Reported: the peak resident memory of the whole process, the CPU time per
// keep-alive reload next to a bare network GET of the same page done in the
// same process afterwards, and the longest UI-thread stall. --baseline
// reports the resident memory of a bare Qt window in the same setup instead.
#include "BareGet.h"
#include "BenchApplication.h"
#include "DemoForumProcess.h"
#include "ProcessStatus.h"

#include "app/Program.h"
#include "maker/StartupCheck.h"
#include "platform/QtPlatform.h"
#include "session/QtSessionTimers.h"
#include "platform/QtTray.h"
#include "config/Settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace {

const char* const Usage =
    "usage: bench_program_cost [--reloads N] [--bare-gets N]\n"
    "       bench_program_cost --baseline\n";

// The demo forum's member account.
const QString Account = QStringLiteral("demo");
const QString AccountPassword = QStringLiteral("demo123");

constexpr double PeakRssTargetMiB = 40.0;
constexpr qint64 StallTargetMs = 50;
// A period holds a new login after a drop: the reload, the login page and
// the login's answer, each judged once it has settled, and 1.5 s more.
constexpr int FastKeepAliveMilliseconds = 3 * session::SessionTimers::SettleMilliseconds + 1500;
constexpr double ExtraCpuPerReloadTargetMs = 2.0;
// How long the program stays online with nothing but its one-second timers
// running, to show what the time between two keep-alive reloads costs.
constexpr int IdleOnlineMilliseconds = 10000;
// A message box (an unexpected error) would wait for a click forever.
constexpr unsigned WatchdogSeconds = 600;
constexpr int StepTimeoutMilliseconds = 30000;

struct Options {
    bool baseline = false;
    int reloads = 10;
    int bareGets = 200;
};

std::optional<Options> parseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--baseline") {
            options.baseline = true;
            continue;
        }
        if (i + 1 >= argc)
            return std::nullopt;
        const int value = std::atoi(argv[++i]);
        if (value < 1)
            return std::nullopt;
        if (name == "--reloads")
            options.reloads = value;
        else if (name == "--bare-gets")
            options.bareGets = value;
        else
            return std::nullopt;
    }
    return options;
}


// The resident set split into private memory and mapped files (libraries, fonts).
struct ResidentMemory {
    double totalMiB = 0;
    double anonymousMiB = 0;
    double filesMiB = 0;

    static ResidentMemory now() { return {bench::statusMiB("VmRSS:"), bench::statusMiB("RssAnon:"), bench::statusMiB("RssFile:")}; }
};

void onWatchdog(int)
{
    const char message[] = "bench_program_cost: no progress (a message box, or a page that never came)\n";
    [[maybe_unused]] const auto written = write(STDERR_FILENO, message, sizeof message - 1);
    _exit(2);
}

void useOffscreenPlatformUnlessChosen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

int runBaseline(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(300, 350);
    window.show();
    bench::runEventsFor(2000);
    const ResidentMemory resident = ResidentMemory::now();
    std::printf("bare QApplication + shown QWidget (%s): peak RSS %.1f MiB, RSS %.1f MiB (private %.1f, files %.1f)\n",
                qPrintable(QApplication::platformName()), bench::statusMiB("VmHWM:"), resident.totalMiB,
                resident.anonymousMiB, resident.filesMiB);
    return 0;
}

struct Figures {
    ResidentMemory withLoginPage;
    ResidentMemory online;
    double peakRssMiB = 0;
    int reloads = 0;
    int keepAlivesSeen = 0;
    double reloadPhaseMs = 0;
    double cpuPerReloadMs = 0;
    double idleCpuPerMinuteMs = 0;
    int bareGets = 0;
    qint64 bareGetBytes = 0;
    double cpuPerBareGetMs = 0;
    qint64 longestStallMs = 0;  // login, reloads, drop and new login, logout, login, logout on the way out
};

// The longest time the UI thread went without handling a 10 ms timer tick,
// while it measures: its own ticks would count in the CPU figures.
class StallMeter {
public:
    StallMeter()
    {
        QObject::connect(&m_tick, &QTimer::timeout, [this] { m_longest = std::max(m_longest, m_clock.restart()); });
        resume();
    }
    void pause()
    {
        m_longest = longestMs();
        m_tick.stop();
    }
    void resume()
    {
        m_clock.start();
        m_tick.start(10);
    }
    qint64 longestMs() const { return m_tick.isActive() ? std::max(m_longest, m_clock.elapsed()) : m_longest; }

private:
    QTimer m_tick;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

// Logs in like a user: the credentials typed into the boxes, then a click on Command1.
void logIn(app::Frmhome& window)
{
    window.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(Account);
    window.findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(AccountPassword);
    window.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
}

void measureProgram(const Options& options, bench::DemoForumProcess& demo, Figures& figures)
{
    platform::QtPlatform platform;
    platform::QtTray tray;
    const config::Settings settings = config::Settings::forSites({QStringLiteral("http://") + demo.forumHost(),
                                                                  QStringLiteral("http://") + demo.makerHost()});
    session::QtSessionTimers timers(FastKeepAliveMilliseconds);
    app::Program program(platform, tray, settings, timers.timers);
    StallMeter stalls;

    int pagesLoaded = 0;
    QString lastPage;
    QObject::connect(&program.forumBrowser(), &browser::WebBrowser::documentComplete, [&](const QString& url) {
        ++pagesLoaded;
        lastPage = url;
    });
    const auto until = [](const std::function<bool()>& done) { bench::runEventsUntil(done, StepTimeoutMilliseconds); };
    const auto online = [&] {
        return program.session().state() == session::SessionState::Online && !timers.settle.isEnabled();
    };

    maker::StartupCheck startupCheck(platform, settings, browser::ProxySettings::System);
    program.start([&startupCheck](std::function<void()> passed) { startupCheck.run(std::move(passed)); });
    // The login page enables Command1 once it has settled.
    until([&] { return program.window().loginButtonEnabled(); });
    figures.withLoginPage = ResidentMemory::now();
    logIn(program.window());
    // The welcome page leads on to the board index by a meta refresh.
    until([&] { return online() && lastPage == demo.indexPage(); });
    figures.online = ResidentMemory::now();

    // The reloads come by themselves; the first opens the measurement, so
    // that it spans whole periods.
    const int firstReload = pagesLoaded + 1;
    until([&] { return pagesLoaded >= firstReload; });
    stalls.pause();
    const int keepAlivesBefore = demo.memberRequestsSeen();
    QElapsedTimer phase;
    phase.start();
    const double reloadCpuStart = bench::processCpuMs();
    for (int reload = 1; reload <= options.reloads; ++reload)
        until([&] { return pagesLoaded >= firstReload + reload; });
    const double reloadCpuMs = bench::processCpuMs() - reloadCpuStart;
    figures.reloadPhaseMs = static_cast<double>(phase.elapsed());
    figures.reloads = options.reloads;
    figures.cpuPerReloadMs = reloadCpuMs / options.reloads;
    figures.keepAlivesSeen = demo.memberRequestsSeen() - keepAlivesBefore;
    if (program.session().state() != session::SessionState::Online)
        throw std::runtime_error("the program left the online state during the reloads");

    // Online between reloads: the run clock counts once a second.
    timers.keepAlive.setEnabled(false);
    QElapsedTimer idle;
    idle.start();
    const double idleCpuStart = bench::processCpuMs();
    bench::runEventsFor(IdleOnlineMilliseconds);
    figures.idleCpuPerMinuteMs = (bench::processCpuMs() - idleCpuStart) * 60000.0 / static_cast<double>(idle.elapsed());
    timers.keepAlive.setEnabled(true);

    // The forum forgets the login; the next reload finds a guest's page.
    stalls.resume();
    demo.command("drop");
    until([&] { return program.session().state() == session::SessionState::Reconnecting; });
    until(online);
    // The user logs out, and the login page comes back.
    program.session().logOut();
    until([&] { return program.window().loginButtonEnabled(); });
    logIn(program.window());
    until(online);
    // On the way out.
    std::optional<session::LogoutResult> over;
    program.session().logOutNow([&over](session::LogoutResult result) { over = result; });
    until([&] { return over.has_value(); });
    if (over != session::LogoutResult::Confirmed)
        throw std::runtime_error("the logout on the way out was not confirmed");

    figures.longestStallMs = stalls.longestMs();
    figures.peakRssMiB = bench::statusMiB("VmHWM:");
}

const char* verdict(bool met)
{
    return met ? "met" : "MISSED";
}

void printResident(const char* label, const ResidentMemory& memory)
{
    std::printf("  %-44s %8.1f MiB   (private %.1f, files %.1f)\n", label, memory.totalMiB, memory.anonymousMiB,
                memory.filesMiB);
}

void printFigures(const Figures& figures, const bench::DemoForumProcess& demo)
{
    const double extraPerReload = figures.cpuPerReloadMs - figures.cpuPerBareGetMs;
    std::printf("quellon-online cost (%s platform; demo forum in process %lld)\n",
                qPrintable(QApplication::platformName()), static_cast<long long>(demo.pid()));
    std::printf("  %-44s %12s %12s\n", "", "measured", "target");
    std::printf("  %-44s %8.1f MiB %8s MiB  %s\n", "peak RSS of the process (VmHWM)", figures.peakRssMiB, "<= 40",
                verdict(figures.peakRssMiB <= PeakRssTargetMiB));
    printResident("  RSS with the login page loaded", figures.withLoginPage);
    printResident("  RSS once online", figures.online);
    std::printf("  %-44s %8.3f ms\n", "CPU per keep-alive reload", figures.cpuPerReloadMs);
    std::printf("  %-44s %8.3f ms\n", "CPU per bare GET of the page", figures.cpuPerBareGetMs);
    std::printf("  %-44s %8.3f ms  %8s ms   %s\n", "reload beyond the bare GET", extraPerReload, "<= 2",
                verdict(extraPerReload <= ExtraCpuPerReloadTargetMs));
    std::printf("  %-44s %8.1f ms\n", "CPU per minute online between reloads", figures.idleCpuPerMinuteMs);
    std::printf("  %-44s %8lld ms  %8lld ms   %s\n", "longest UI-thread stall", static_cast<long long>(figures.longestStallMs),
                static_cast<long long>(StallTargetMs), verdict(figures.longestStallMs <= StallTargetMs));
    std::printf("  (a reload includes the run clock's ticks that fall due in its %.1f s period)\n",
                FastKeepAliveMilliseconds / 1000.0);
    std::printf("  reloads: %d in %.1f s, %d seen by the forum; bare GETs: %d of %lld bytes\n", figures.reloads,
                figures.reloadPhaseMs / 1000.0, figures.keepAlivesSeen, figures.bareGets,
                static_cast<long long>(figures.bareGetBytes));
}

int runProgramCost(int argc, char** argv, const Options& options)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quellon-online"));
    bench::DemoForumProcess demo(QStringLiteral(QUELLON_DEMO_FORUM));
    Figures figures;
    measureProgram(options, demo, figures);
    // Carries no cookie, so the forum answers with its guest view of the
    // index, of much the same size.
    const bench::BareGetCost bare = bench::measureBareGets(demo.indexPage(), options.bareGets);
    figures.bareGets = bare.gets;
    figures.cpuPerBareGetMs = bare.cpuPerGetMs;
    figures.bareGetBytes = bare.bytesPerGet;
    printFigures(figures, demo);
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
    std::signal(SIGALRM, onWatchdog);
    alarm(WatchdogSeconds);
    useOffscreenPlatformUnlessChosen();
    try {
        return options->baseline ? runBaseline(argc, argv) : runProgramCost(argc, argv, *options);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "bench_program_cost: %s\n", failure.what());
        return 1;
    }
}
