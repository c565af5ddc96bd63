#pragma once

#include "platform/Expected.h"
#include "platform/FileDescriptor.h"

#include <QString>

namespace service {

// How --status tells a running service from one that has ended. A service
// holds an exclusive lock on <pid>.lock in its status folder from its start
// to its end; the system lets go of the lock when the process ends, however
// it ends. Unlike /proc/PID/exe, which a non-dumpable service hides even from
// its own user, the lock can be tested by anyone who may open the file.
class LivenessLock {
public:
    // Takes the lock of this process in the open folder, or says why it
    // cannot be taken.
    static platform::Expected<LivenessLock, QString> take(int folder);

    LivenessLock(LivenessLock&&) = default;
    LivenessLock& operator=(LivenessLock&&) = default;
    ~LivenessLock();

private:
    LivenessLock(int folder, QString name, platform::FileDescriptor lock);

    int m_folder;
    QString m_name;
    platform::FileDescriptor m_lock;
};

// The lock file's name of the service with this process id.
QString livenessLockName(qint64 pid);

enum class Liveness {
    Running,  // the lock is held
    Ended,    // the lock is free or gone: the service that took it has ended
};

// Whether the service `pid` whose files are in the open folder still runs,
// or why the lock cannot be tested. When it has ended, its status file and
// lock are removed: only then, and only while the lock is held here, so that
// a service that starts meanwhile keeps its own.
platform::Expected<Liveness, QString> judgeLiveness(int folder, qint64 pid, const QString& statusName);

}  // namespace service
