#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <sys/resource.h>

namespace bench {

// The number after a field of a process's /proc status ("VmHWM:" in kB,
// "Threads:" a count); -1 when it cannot be read.
inline double statusFigure(const QString& statusPath, const char* field)
{
    QFile status(statusPath);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toDouble();
    }
    return -1;
}

// A memory figure of a process ("VmRSS:", "VmHWM:", "RssAnon:" …), in MiB;
// -1 when it cannot be read. This process's when no id is given.
inline double statusMiB(const char* field, qint64 pid = 0)
{
    const QString path = pid ? QStringLiteral("/proc/%1/status").arg(pid) : QStringLiteral("/proc/self/status");
    const double kilobytes = statusFigure(path, field);
    return kilobytes < 0 ? -1 : kilobytes / 1024.0;
}

// The files, sockets and pipes this process has open.
inline int openFileCount()
{
    return static_cast<int>(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

// User and system time of every thread of this process, in milliseconds.
inline double processCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& time) { return time.tv_sec * 1e3 + time.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

}  // namespace bench
