#include "service/LivenessLock.h"

#include "platform/SystemCalls.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace service {

namespace {

QByteArray encoded(const QString& name)
{
    return QFile::encodeName(name);
}

// Whether `name` in the folder is still the file open as `fd`, and not one
// a newer service has made in its place since.
bool isStillTheOpenFile(int folder, const QString& name, int fd)
{
    struct stat named {};
    struct stat open {};
    return ::fstatat(folder, encoded(name).constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &open) == 0
           && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

}  // namespace

QString livenessLockName(qint64 pid)
{
    return QString::number(pid) + QStringLiteral(".lock");
}

platform::Expected<LivenessLock, QString> LivenessLock::take(int folder)
{
    using platform::failure;
    const QString name = livenessLockName(::getpid());
    // A lock file left by an ended process that had this id is made anew, so
    // that nobody can be holding the one taken here.
    if (::unlinkat(folder, encoded(name).constData(), 0) != 0 && errno != ENOENT)
        return failure(QStringLiteral("the old %1 cannot be removed: %2").arg(name, platform::systemError(errno)));
    platform::FileDescriptor lock(
        ::openat(folder, encoded(name).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!lock.isOpen() || ::flock(lock.get(), LOCK_EX | LOCK_NB) != 0)
        return failure(QStringLiteral("%1 cannot be made and locked: %2").arg(name, platform::systemError(errno)));
    return LivenessLock(folder, name, std::move(lock));
}

LivenessLock::LivenessLock(int folder, QString name, platform::FileDescriptor lock)
    : m_folder(folder)
    , m_name(std::move(name))
    , m_lock(std::move(lock))
{
}

LivenessLock::~LivenessLock()
{
    if (m_lock.isOpen())
        ::unlinkat(m_folder, encoded(m_name).constData(), 0);
}

platform::Expected<Liveness, QString> judgeLiveness(int folder, qint64 pid, const QString& statusName)
{
    using platform::failure;
    const QString name = livenessLockName(pid);
    const platform::FileDescriptor lock(
        ::openat(folder, encoded(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!lock.isOpen() && errno != ENOENT)
        return failure(QStringLiteral("%1 cannot be opened: %2").arg(name, platform::systemError(errno)));
    if (lock.isOpen()) {
        struct stat status {};
        if (::fstat(lock.get(), &status) != 0 || !S_ISREG(status.st_mode))
            return failure(QStringLiteral("%1 is not a regular file").arg(name));
        if (::flock(lock.get(), LOCK_SH | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK)
                return Liveness::Running;
            return failure(QStringLiteral("%1 cannot be tested: %2").arg(name, platform::systemError(errno)));
        }
        if (!isStillTheOpenFile(folder, name, lock.get()))
            return Liveness::Running;  // a service with the same id has just started
    }
    ::unlinkat(folder, encoded(statusName).constData(), 0);
    if (lock.isOpen())
        ::unlinkat(folder, encoded(name).constData(), 0);
    return Liveness::Ended;
}

}  // namespace service
