// One copy per user, between real processes: a later start hands over to the
// running copy and ends; a lock left by a killed copy does not block a start.
#include "platform/ExitStatus.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Limits for a process that hangs, not expected durations.
constexpr int ProcessLimitMilliseconds = 20000;

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(directory.isValid()); }

    void TearDown() override
    {
        for (const auto& process : processes) {
            process->kill();
            process->waitForFinished();
        }
    }

    // Starts the helper on the test's directory with the extra arguments.
    QProcess& start(const QStringList& extra = {}) { return startIn(directory.path(), extra); }

    QProcess& startIn(const QString& folder, const QStringList& extra = {})
    {
        auto& process = *processes.emplace_back(std::make_unique<QProcess>());
        process.start(QStringLiteral(SINGLE_INSTANCE_HELPER), QStringList{folder} + extra);
        EXPECT_TRUE(process.waitForStarted(ProcessLimitMilliseconds));
        return process;
    }

    // The next line the process prints, without its line end.
    static QByteArray nextLine(QProcess& process)
    {
        while (!process.canReadLine()) {
            if (!process.waitForReadyRead(ProcessLimitMilliseconds))
                return "(nothing: " + process.readAllStandardError() + ")";
        }
        return process.readLine().trimmed();
    }

    // Runs a start to its end; returns what it printed and its exit status.
    std::pair<QByteArray, int> runToEnd(const QStringList& extra = {})
    {
        QProcess& process = start(extra);
        EXPECT_TRUE(process.waitForFinished(ProcessLimitMilliseconds));
        return {process.readAllStandardOutput().trimmed(), process.exitCode()};
    }

    QString path(const char* name) const { return directory.filePath(QString::fromLatin1(name)); }

    QTemporaryDir directory;
    std::vector<std::unique_ptr<QProcess>> processes;
};

}  // namespace

TEST_F(SingleInstanceTest, ALaterStartShowsTheRunningCopyAndEndsWithZero)
{
    QProcess& first = start();
    ASSERT_EQ(nextLine(first), "first");

    for (int start = 0; start < 2; ++start) {
        EXPECT_EQ(runToEnd(), std::make_pair(QByteArray("handed-over"), int(platform::ExitNormal)));
        EXPECT_EQ(nextLine(first), "shown");
    }
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(SingleInstanceTest, ALockLeftByAKilledCopyDoesNotBlockTheNextStart)
{
    QProcess& killed = start();
    ASSERT_EQ(nextLine(killed), "first");
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished(ProcessLimitMilliseconds));
    ASSERT_TRUE(QFileInfo::exists(path("quellon-online.lock")));
    ASSERT_TRUE(QFileInfo::exists(path("quellon-online.socket")));

    QProcess& next = start();
    EXPECT_EQ(nextLine(next), "first");
    // It listens where the killed copy did.
    EXPECT_EQ(runToEnd(), std::make_pair(QByteArray("handed-over"), int(platform::ExitNormal)));
    EXPECT_EQ(nextLine(next), "shown");
}

TEST_F(SingleInstanceTest, ACopyThatHoldsTheLockButNeverAnswersIsReported)
{
    QProcess& hung = start({QStringLiteral("--hold-lock")});
    ASSERT_EQ(nextLine(hung), "holding");

    EXPECT_EQ(runToEnd({QStringLiteral("--patience"), QStringLiteral("300")}),
              std::make_pair(QByteArray("not-answering"), int(platform::ExitOtherCopyNotAnswering)));
}

TEST_F(SingleInstanceTest, AnUnknownRequestIsRefusedWithoutShowingAnything)
{
    QProcess& first = start();
    ASSERT_EQ(nextLine(first), "first");

    for (const QByteArray& request : {QByteArray("hide\n"), QByteArray(4096, 'x')}) {
        QLocalSocket stranger;
        stranger.connectToServer(path("quellon-online.socket"));
        ASSERT_TRUE(stranger.waitForConnected(ProcessLimitMilliseconds));
        stranger.write(request);
        // The copy closes the connection without an answer.
        EXPECT_TRUE(stranger.waitForDisconnected(ProcessLimitMilliseconds));
        EXPECT_TRUE(stranger.readAll().isEmpty());
    }

    EXPECT_EQ(runToEnd(), std::make_pair(QByteArray("handed-over"), int(platform::ExitNormal)));
    EXPECT_EQ(nextLine(first), "shown") << "an unknown request showed the window";
}

// The user's own processes flood the running copy with connections that say
// nothing. With few file descriptors left, the copy must not stop listening
// for good: it serves a bounded number of connections at once, closes the
// silent ones, and listens again when an accept failed.
struct FloodCase {
    const char* name;
    int maxFiles;  // the running copy's descriptor limit
};

class SilentConnectionFlood : public SingleInstanceTest, public ::testing::WithParamInterface<FloodCase> {};

TEST_P(SilentConnectionFlood, ALaterStartIsStillAnswered)
{
    QProcess& first = start({QStringLiteral("--quick"), QStringLiteral("--max-files"),
                             QString::number(GetParam().maxFiles)});
    ASSERT_EQ(nextLine(first), "first");

    constexpr int Connections = 1000;
    std::vector<std::unique_ptr<QLocalSocket>> flood;
    for (int index = 0; index < Connections; ++index) {
        flood.push_back(std::make_unique<QLocalSocket>());
        flood.back()->connectToServer(path("quellon-online.socket"));
    }

    EXPECT_EQ(runToEnd(), std::make_pair(QByteArray("handed-over"), int(platform::ExitNormal)));
    EXPECT_EQ(nextLine(first), "shown");
    EXPECT_EQ(first.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(Limits, SilentConnectionFlood,
                         ::testing::Values(FloodCase{"EnoughForTheCap", 128}, FloodCase{"FewerThanTheCap", 40}),
                         [](const auto& info) { return std::string(info.param.name); });

// The lock and the socket are used only in a folder of the user's own that
// nobody else can change; in any other the copy starts without them.
struct FolderCase {
    const char* name;
    mode_t mode;
    bool ofNobody;
    bool linked;
    const char* problem;
};

void PrintTo(const FolderCase& given, std::ostream* out)
{
    *out << given.name;
}

class UntrustedFolder : public SingleInstanceTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(UntrustedFolder, IsNotUsedAndTheCopyStartsWithoutTheCheck)
{
    const FolderCase& given = GetParam();
    const QString real = path("shared");
    ASSERT_EQ(::mkdir(QFile::encodeName(real).constData(), 0700), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), given.mode), 0);
    if (given.ofNobody && ::chown(QFile::encodeName(real).constData(), 65534, 65534) != 0)
        GTEST_SKIP() << "only root can give the folder to another user";
    QString named = real;
    if (given.linked) {
        named = path("link");
        ASSERT_TRUE(QFile::link(real, named));
    }

    QProcess& copy = startIn(named);
    EXPECT_EQ(nextLine(copy), "first");
    const QString problem = QString::fromUtf8(given.problem).replace(QStringLiteral("%1"), named);
    const QString log = QString::fromLocal8Bit(copy.readAllStandardError());
    EXPECT_TRUE(log.contains(QStringLiteral("no check for another copy: ") + problem)) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("starting without it (set XDG_RUNTIME_DIR to a folder of your own, mode 0700)")))
        << log.toStdString();
    EXPECT_EQ(QDir(real).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), QStringList())
        << "a lock or socket was made in the folder";
}

INSTANTIATE_TEST_SUITE_P(
    Folders, UntrustedFolder,
    ::testing::Values(
        FolderCase{"WritableByEveryone", 0777, false, false, "other users may write into the folder %1 (mode 0777)"},
        FolderCase{"SharedAndSticky", 01777, false, false, "other users may write into the folder %1 (mode 1777)"},
        FolderCase{"OfAnotherUser", 0700, true, false,
                   "the folder %1 belongs to user 65534, not to the user the program runs as"},
        FolderCase{"ASymbolicLink", 0700, false, true, "the folder %1 is a symbolic link"}),
    [](const auto& info) { return std::string(info.param.name); });
