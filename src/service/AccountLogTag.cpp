/*
 * Tags each logged line with the account name set for the thread that logs it: the handler reads
 * that thread's own tag, formats the line with Qt's message pattern and writes it to stderr.
 */
#include "service/AccountLogTag.h"

#include <QByteArray>

#include <cstdio>

namespace service {

namespace {

thread_local QString t_account;

void writeTaggedLine(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QString text = t_account.isEmpty() ? message : QLatin1Char('[') + t_account + QStringLiteral("] ") + message;
    const QByteArray line = qFormatLogMessage(type, context, text).toLocal8Bit() + '\n';
    // One write per line, so lines of different threads never interleave.
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
}

}  // namespace

void installAccountTaggedLogging()
{
    qInstallMessageHandler(writeTaggedLine);
}

void tagThisThreadsLogLines(const QString& account)
{
    // Affects only the calling thread.
    t_account = account;
}

}  // namespace service
