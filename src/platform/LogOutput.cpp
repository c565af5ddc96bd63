/*
 * Routes every Qt log message through writeLine. installLogOutput checks whether stderr is the
 * journal's stream, picks a pattern without time and level for it, and installs the handler.
 * writeLine adds the calling thread's tag, formats the line, prefixes a syslog priority for the
 * journal, and writes it.
 */
#include "platform/LogOutput.h"

#include <utility>

#include <QLoggingCategory>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Empty means no prefix; set by tagThisThreadsLogLines or ScopedLogTag.
thread_local QString t_tag;
// Written by installLogOutput, read by every writeLine.
bool s_toJournal = false;

void writeLine(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Tag "w1" and message "ready" give "[w1] ready".
    const QString text = t_tag.isEmpty() ? message : QLatin1Char('[') + t_tag + QStringLiteral("] ") + message;
    QByteArray line = qFormatLogMessage(type, context, text).toUtf8();
    if (s_toJournal)
        line.prepend(syslogPrefix(type));
    line += '\n';
    // One write per line, so lines of different threads never interleave.
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
}

}  // namespace

bool journalStreamNames(const QByteArray& journalStream, int fd)
{
    // JOURNAL_STREAM reads "<device>:<inode>". A colon at 0 (empty device) or none (-1) fails;
    // "8:1234" matches when fstat gives st_dev 8 and st_ino 1234.
    const qsizetype colon = journalStream.indexOf(':');
    if (colon <= 0)
        return false;
    bool deviceRead = false;
    bool inodeRead = false;
    const qulonglong device = journalStream.left(colon).toULongLong(&deviceRead);
    const qulonglong inode = journalStream.mid(colon + 1).toULongLong(&inodeRead);
    struct stat status {};
    if (!deviceRead || !inodeRead || ::fstat(fd, &status) != 0)
        return false;
    return status.st_dev == device && status.st_ino == inode;
}

QByteArray syslogPrefix(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return QByteArrayLiteral("<7>");
    case QtInfoMsg:
        return QByteArrayLiteral("<6>");
    case QtWarningMsg:
        return QByteArrayLiteral("<4>");
    case QtCriticalMsg:
    case QtFatalMsg:
        break;
    }
    // Critical, fatal and any unlisted type get <3>.
    return QByteArrayLiteral("<3>");
}

void installLogOutput()
{
    s_toJournal = journalStreamNames(qgetenv("JOURNAL_STREAM"), STDERR_FILENO);
    qSetMessagePattern(s_toJournal ? QStringLiteral("%{category}: %{message}")
                                   : QStringLiteral("%{time yyyy-MM-dd hh:mm:ss.zzz} %{type} %{category}: %{message}"));
    qInstallMessageHandler(writeLine);
}

void setLogVerbosity(LogVerbosity verbosity)
{
    switch (verbosity) {
    case LogVerbosity::Quiet:
        // Each call replaces the earlier rules: Quiet hides info of every quellon category, Normal
        // returns each to its default, and Verbose adds debug.
        QLoggingCategory::setFilterRules(QStringLiteral("quellon.*.info=false"));
        break;
    case LogVerbosity::Normal:
        QLoggingCategory::setFilterRules(QString());
        break;
    case LogVerbosity::Verbose:
        QLoggingCategory::setFilterRules(QStringLiteral("quellon.*.debug=true"));
        break;
    }
}

void tagThisThreadsLogLines(const QString& tag)
{
    t_tag = tag;
}

ScopedLogTag::ScopedLogTag(const QString& tag)
    : m_tagged(!tag.isEmpty())
{
    // An empty tag leaves the current one in place, and the destructor restores nothing.
    if (m_tagged)
        m_previous = std::exchange(t_tag, tag);
}

ScopedLogTag::~ScopedLogTag()
{
    // Restores the enclosing scope's tag, so nested scopes unwind in order.
    if (m_tagged)
        t_tag = std::move(m_previous);
}

}  // namespace platform
