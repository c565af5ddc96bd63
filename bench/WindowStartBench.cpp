// The real quellon-online process from its start: how long until its window
// is on the X display, mapped and painted, when the forum and the maker's site
// answer at once (the demo forum, in a process of its own), and the
// process's peak resident memory once it has settled (the login page handled,
// or, with --login, the member online on the board index).
//
// The window is centred on the screen, so a square at the screen's centre
// shows it. The square counts as painted once most of it is the window's
// light face: a window that is mapped but not painted yet is black there, and
// the bare root window is black or a black-and-white weave.
//
// Run under an X server (xvfb-run). --login ACCOUNT (a demo forum account)
// logs in with the password from the keyring: the bench stores it there
// first, so it needs a Secret Service (bench/window_start_with_keyring.sh
// runs it beside a headless one).
#include "BenchApplication.h"
#include "DemoForumProcess.h"
#include "ProcessStatus.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const char* const Usage = "usage: bench_window_start [--runs N] [--program PATH] [--login ACCOUNT]\n";

constexpr double VisibleTargetMs = 500.0;
constexpr double PeakRssTargetMiB = 40.0;
constexpr int SquarePixels = 64;
// Lighter than this is the window's face (0 black, 1 white).
constexpr double LightLuminance = 0.6;
constexpr double PaintedShare = 0.8;
constexpr int PollMilliseconds = 2;
constexpr int VisibleTimeoutMilliseconds = 20000;
constexpr int OnlineTimeoutMilliseconds = 30000;
// Long enough for a page's 3 s page-load handling: the login page's, or the
// welcome page's and the board index's it refreshes to.
constexpr int SettleMilliseconds = 8000;

struct Options {
    int runs = 5;
    QString program = QStringLiteral(QUELLON_ONLINE);
    std::optional<QString> login;
};

std::optional<Options> parseOptions(const QStringList& arguments)
{
    Options options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& name = arguments[i];
        if (i + 1 >= arguments.size())
            return std::nullopt;
        const QString value = arguments[++i];
        if (name == QLatin1String("--runs") && value.toInt() > 0)
            options.runs = value.toInt();
        else if (name == QLatin1String("--program"))
            options.program = value;
        else if (name == QLatin1String("--login"))
            options.login = value;
        else
            return std::nullopt;
    }
    return options;
}

struct Run {
    double visibleMs = 0;
    double peakRssMiB = 0;
    double anonymousMiB = 0;
    double filesMiB = 0;
    int threads = 0;
};

// The share of the square at the screen's centre that shows a light face.
double lightShareAtCentre()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect whole = screen->geometry();
    const QImage square = screen
                              ->grabWindow(0, whole.center().x() - SquarePixels / 2,
                                           whole.center().y() - SquarePixels / 2, SquarePixels, SquarePixels)
                              .toImage();
    int light = 0;
    for (int y = 0; y < square.height(); ++y) {
        for (int x = 0; x < square.width(); ++x)
            light += qGray(square.pixel(x, y)) > LightLuminance * 255 ? 1 : 0;
    }
    return double(light) / double(SquarePixels * SquarePixels);
}

Run startOnce(const Options& options, const bench::DemoForumProcess& demo)
{
    if (lightShareAtCentre() >= PaintedShare)
        throw std::runtime_error("the centre of the screen is light before the program starts: another window there?");
    QTemporaryDir home;  // its own configuration and one-copy lock
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    QStringList arguments{QStringLiteral("--forum"), QStringLiteral("http://") + demo.forumHost(),
                          QStringLiteral("--maker"), QStringLiteral("http://") + demo.makerHost()};
    if (options.login)
        arguments << QStringLiteral("--login") << *options.login;

    QProcess program;
    program.setProcessEnvironment(environment);
    QByteArray log;
    QObject::connect(&program, &QProcess::readyReadStandardError, [&] { log += program.readAllStandardError(); });
    QElapsedTimer sinceStart;
    sinceStart.start();
    program.start(options.program, arguments);
    if (!program.waitForStarted())
        throw std::runtime_error("the program did not start: " + program.errorString().toStdString());

    Run run;
    while (lightShareAtCentre() < PaintedShare) {
        if (sinceStart.elapsed() > VisibleTimeoutMilliseconds || program.state() == QProcess::NotRunning)
            throw std::runtime_error("no window appeared; the program's log:\n" + log.toStdString());
        QThread::msleep(PollMilliseconds);
        QCoreApplication::processEvents();
    }
    run.visibleMs = double(sinceStart.nsecsElapsed()) / 1e6;

    if (options.login)
        bench::runEventsUntil([&] { return log.contains("login accepted"); }, OnlineTimeoutMilliseconds);
    bench::runEventsFor(SettleMilliseconds);
    run.peakRssMiB = bench::statusMiB("VmHWM:", program.processId());
    run.anonymousMiB = bench::statusMiB("RssAnon:", program.processId());
    run.filesMiB = bench::statusMiB("RssFile:", program.processId());
    run.threads = int(bench::statusFigure(QStringLiteral("/proc/%1/status").arg(program.processId()), "Threads:"));
    program.terminate();  // logs out when logged in, then ends
    if (!program.waitForFinished(15000))
        program.kill();
    bench::runEventsUntil([] { return lightShareAtCentre() < PaintedShare; });
    return run;
}

// The demo forum's accounts and their passwords.
QString demoPassword(const QString& account)
{
    if (account == QLatin1String("demo"))
        return QStringLiteral("demo123");
    if (account == QStringLiteral("测试会员"))
        return QStringLiteral("ceshi123");
    throw std::runtime_error("--login takes a demo forum account: demo or 测试会员");
}

void storeInKeyring(const Options& options, const bench::DemoForumProcess& demo)
{
    QProcess store;
    store.start(options.program, {QStringLiteral("--forum"), QStringLiteral("http://") + demo.forumHost(),
                                  QStringLiteral("--store-password"), *options.login});
    store.write((demoPassword(*options.login) + QLatin1Char('\n')).toUtf8());
    store.closeWriteChannel();
    if (!store.waitForFinished(70000) || store.exitCode() != 0)
        throw std::runtime_error("the password could not be stored in the keyring: "
                                 + store.readAllStandardError().toStdString());
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const std::optional<Options> options = parseOptions(QCoreApplication::arguments());
    if (!options) {
        std::fputs(Usage, stderr);
        return 2;
    }
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::fputs("bench_window_start: needs an X display (run it under xvfb-run)\n", stderr);
        return 2;
    }
    try {
        const bench::DemoForumProcess demo(QStringLiteral(QUELLON_DEMO_FORUM));
        if (options->login)
            storeInKeyring(*options, demo);
        std::printf("quellon-online from its start to its window painted (%s%s), forum answering at once\n",
                    qPrintable(options->program), options->login ? " --login" : "");
        std::vector<double> visible;
        std::vector<double> peak;
        for (int i = 0; i < options->runs; ++i) {
            const Run run = startOnce(*options, demo);
            visible.push_back(run.visibleMs);
            peak.push_back(run.peakRssMiB);
            std::printf("  run %d: visible after %7.1f ms; peak RSS %.1f MiB (now private %.1f, files %.1f), %d threads\n",
                        i + 1, run.visibleMs, run.peakRssMiB, run.anonymousMiB, run.filesMiB, run.threads);
        }
        const double visibleMs = median(visible);
        const double peakMiB = median(peak);
        std::printf("  median: visible after %.1f ms (target <= %.0f: %s); peak RSS %.1f MiB (target <= %.0f: %s)\n",
                    visibleMs, VisibleTargetMs, visibleMs <= VisibleTargetMs ? "met" : "MISSED", peakMiB,
                    PeakRssTargetMiB, peakMiB <= PeakRssTargetMiB ? "met" : "MISSED");
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "bench_window_start: %s\n", failure.what());
        return 1;
    }
    return 0;
}
