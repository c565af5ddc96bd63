// How --status tells a running service from an ended one: by the lock the
// service holds, whoever asks, and never by removing a live service's file.
#include "platform/TrustedFolder.h"
#include "service/LivenessLock.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using service::Liveness;

namespace {

// Each test gets a fresh temporary runtime folder, opened as a private runtime folder; its
// descriptor is the one that judgeLiveness and LivenessLock::take work in.
class LivenessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Existing, because QTemporaryDir has already made the folder.
        auto folder = platform::openPrivateRuntimeFolder(m_runtime.path(), platform::RuntimeFolderUse::Existing);
        ASSERT_TRUE(folder) << folder.error().reason.toStdString();
        m_folder = std::move(*folder);
    }

    QString statusName(qint64 pid) const { return QStringLiteral("%1.status").arg(pid); }
    QString path(const QString& name) const { return m_runtime.filePath(name); }

    // Writes a minimal status file, {"pid":N,"accounts":[]}, named N.status.
    void writeStatus(qint64 pid)
    {
        QFile file(path(statusName(pid)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("{\"pid\":%1,\"accounts\":[]}").arg(pid).toUtf8());
    }

    // Nothing when the lock cannot be tested.
    std::optional<Liveness> judge(qint64 pid)
    {
        // ADD_FAILURE marks the test failed but lets it go on; the nullopt then compares unequal
        // to any Liveness in the callers' EXPECT_EQ.
        const platform::Expected<Liveness, QString> liveness =
            service::judgeLiveness(m_folder.fd.get(), pid, statusName(pid));
        if (!liveness) {
            ADD_FAILURE() << liveness.error().toStdString();
            return std::nullopt;
        }
        return *liveness;
    }

    QTemporaryDir m_runtime;
    platform::TrustedFolder m_folder;
};

// A service in a process of its own: it takes its lock, says so on a pipe,
// and ends as a killed one does (no clean-up) when the test closes the pipe.
class ServiceProcess {
public:
    // The child takes the lock, reports 'l' or 'x' on fromChild, then blocks reading toChild. The
    // parent learns the result before the constructor returns.
    explicit ServiceProcess(int folder)
    {
        int toChild[2];
        int fromChild[2];
        // On failure m_pid stays -1 and m_locked stays false, so the test's ASSERT on locked()
        // stops it.
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(toChild[1]);
            const platform::Expected<service::LivenessLock, QString> lock = service::LivenessLock::take(folder);
            char byte = lock ? 'l' : 'x';
            [[maybe_unused]] const ssize_t told = ::write(fromChild[1], &byte, 1);
            [[maybe_unused]] const ssize_t ended = ::read(toChild[0], &byte, 1);
            ::_exit(0);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        m_toChild = toChild[1];
        char byte = 0;
        // If fork failed, or the child died before writing, no write end stays open and read
        // returns 0, which leaves m_locked false.
        m_locked = ::read(fromChild[0], &byte, 1) == 1 && byte == 'l';
        ::close(fromChild[0]);
    }
    ~ServiceProcess() { end(); }

    // Ends the process and waits for its end.
    void end()
    {
        if (m_toChild >= 0)
            ::close(m_toChild);
        m_toChild = -1;
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

    pid_t pid() const { return m_pid; }
    bool locked() const { return m_locked; }

private:
    pid_t m_pid = -1;
    int m_toChild = -1;
    bool m_locked = false;
};

TEST_F(LivenessTest, AServiceRunsUntilItsProcessEndsAndOnlyThenAreItsFilesRemoved)
{
    ServiceProcess running(m_folder.fd.get());
    ASSERT_TRUE(running.locked());
    const qint64 pid = running.pid();
    writeStatus(pid);

    EXPECT_EQ(judge(pid), Liveness::Running);
    EXPECT_EQ(judge(pid), Liveness::Running) << "asking twice changes nothing";
    EXPECT_TRUE(QFile::exists(path(statusName(pid))));
    EXPECT_TRUE(QFile::exists(path(service::livenessLockName(pid))));

    running.end();
    // Judged after the holder ended, the service counts as Ended, and both its status file and its
    // lock file are cleared, leaving no files at all.
    EXPECT_EQ(judge(pid), Liveness::Ended);
    EXPECT_EQ(QDir(m_runtime.path()).entryList(QDir::Files), QStringList()) << "the status and the lock are gone";
}

TEST_F(LivenessTest, AStatusWithoutALockIsOfAServiceThatEnded)
{
    // No process with this pid is needed: the missing lock file alone decides, and the stale
    // status file is removed.
    writeStatus(4242);
    EXPECT_EQ(judge(4242), Liveness::Ended);
    EXPECT_FALSE(QFile::exists(path(statusName(4242))));
}

TEST_F(LivenessTest, ALockThatIsNoFileCannotTellAndNothingIsRemoved)
{
    writeStatus(4242);
    // A directory where the lock file belongs cannot be tested, so judgeLiveness returns an error
    // and keeps the status file.
    ASSERT_TRUE(QDir(m_runtime.path()).mkdir(service::livenessLockName(4242)));
    const platform::Expected<Liveness, QString> liveness =
        service::judgeLiveness(m_folder.fd.get(), 4242, statusName(4242));
    ASSERT_FALSE(liveness);
    EXPECT_EQ(liveness.error(), QStringLiteral("4242.lock is not a regular file"));
    EXPECT_TRUE(QFile::exists(path(statusName(4242))));
}

TEST_F(LivenessTest, TheLockIsGoneWithTheServiceThatEndsNormally)
{
    {
        const platform::Expected<service::LivenessLock, QString> lock = service::LivenessLock::take(m_folder.fd.get());
        ASSERT_TRUE(lock) << lock.error().toStdString();
        // The lock is held by this very process, and judge(::getpid()) still finds it held.
        EXPECT_EQ(judge(::getpid()), Liveness::Running) << "a lock is held against every other opening, in this process too";
    }
    // Leaving the scope destroys the lock, which removes its file.
    EXPECT_FALSE(QFile::exists(path(service::livenessLockName(::getpid()))));
}

}  // namespace
