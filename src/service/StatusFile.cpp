#include "service/StatusFile.h"

#include "platform/PrintableText.h"
#include "service/ServiceLog.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cerrno>

#include <signal.h>
#include <unistd.h>

namespace service {

namespace {

// A status of a hundred accounts is some 30 KiB.
constexpr qint64 MaxStatusFileBytes = 1024 * 1024;

const QString Suffix = QStringLiteral(".status");

QString timeText(const QDateTime& time)
{
    return time.isValid() ? time.toUTC().toString(Qt::ISODate) : QString();
}

QJsonObject toJson(const AccountStatus& status)
{
    return {
        {QStringLiteral("account"), status.account},
        {QStringLiteral("state"), describe(status.state)},
        {QStringLiteral("onlineSince"), timeText(status.onlineSince)},
        {QStringLiteral("lastKeepAlive"), timeText(status.lastKeepAlive)},
        {QStringLiteral("lastKeepAliveResult"), status.lastKeepAliveResult},
        {QStringLiteral("lastError"), status.lastError},
    };
}

// The program file a process runs, by name: after an upgrade replaced it,
// the running service's is marked " (deleted)".
QString programNameOf(const QString& process)
{
    QString target = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(process));
    target.remove(QStringLiteral(" (deleted)"));
    return target.section(QLatin1Char('/'), -1);
}

// Whether the process still runs this program, and so is the service that
// wrote the file rather than another that took its number since.
bool isRunning(qint64 pid)
{
    if (pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno != EPERM))
        return false;
    const QString program = programNameOf(QString::number(pid));
    return !program.isEmpty() && program == programNameOf(QStringLiteral("self"));
}

// One account's line of --status.
QString accountLine(const QJsonObject& account, const QDateTime& now)
{
    const auto text = [&](const char* key) { return platform::printable(account.value(QLatin1String(key)).toString()); };
    QString line = QStringLiteral("  %1: %2").arg(text("account"), text("state"));
    const QDateTime since = QDateTime::fromString(account.value(QStringLiteral("onlineSince")).toString(), Qt::ISODate);
    if (since.isValid())
        line += QStringLiteral(" for %1 min").arg(std::max<qint64>(0, since.secsTo(now) / 60));
    const QDateTime keepAlive = QDateTime::fromString(account.value(QStringLiteral("lastKeepAlive")).toString(), Qt::ISODate);
    if (keepAlive.isValid())
        line += QStringLiteral("; last keep-alive %1 (%2 s ago): %3")
                    .arg(keepAlive.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))
                    .arg(std::max<qint64>(0, keepAlive.secsTo(now)))
                    .arg(text("lastKeepAliveResult"));
    else
        line += QStringLiteral("; no keep-alive yet");
    if (const QString error = text("lastError"); !error.isEmpty())
        line += QStringLiteral("; last error: ") + error;
    return line + QLatin1Char('\n');
}

}  // namespace

std::optional<QString> StatusFile::directory()
{
    const QString runtime = qEnvironmentVariable("RUNTIME_DIRECTORY").section(QLatin1Char(':'), 0, 0);
    if (!runtime.isEmpty())
        return runtime;
    const QString user = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!user.isEmpty())
        return user + QStringLiteral("/quellon-onlined");
    return std::nullopt;
}

StatusFile::StatusFile(QString directory, QString forum)
    : m_path(directory + QLatin1Char('/') + QString::number(::getpid()) + Suffix)
    , m_forum(std::move(forum))
{
    if (!QDir().mkpath(directory))
        qCWarning(serviceLog).noquote() << "cannot create" << directory << "for the status file";
    QFile::setPermissions(directory, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

StatusFile::~StatusFile()
{
    QFile::remove(m_path);
}

void StatusFile::write(const std::vector<AccountStatus>& accounts)
{
    QJsonArray list;
    for (const AccountStatus& account : accounts)
        list.append(toJson(account));
    const QJsonObject document{{QStringLiteral("pid"), qint64(::getpid())},
                               {QStringLiteral("updated"), timeText(QDateTime::currentDateTimeUtc())},
                               {QStringLiteral("forum"), m_forum},
                               {QStringLiteral("accounts"), list}};
    QSaveFile file(m_path);
    const bool written = file.open(QIODevice::WriteOnly)
        && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        && file.write(QJsonDocument(document).toJson(QJsonDocument::Compact)) >= 0 && file.commit();
    if (!written && !m_failureLogged) {
        m_failureLogged = true;
        qCWarning(serviceLog).noquote() << "cannot write the status file" << m_path << ":" << file.errorString()
                                        << "(--status will not see this service; check RUNTIME_DIRECTORY or XDG_RUNTIME_DIR)";
    }
}

StatusReport readStatusFiles(const QString& directory, const QDateTime& now)
{
    StatusReport report;
    const QStringList names = QDir(directory).entryList({QLatin1Char('*') + Suffix}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const QString path = directory + QLatin1Char('/') + name;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject document = QJsonDocument::fromJson(file.read(MaxStatusFileBytes)).object();
        const qint64 pid = document.value(QStringLiteral("pid")).toInteger();
        if (!isRunning(pid) || name != QString::number(pid) + Suffix) {
            qCDebug(serviceLog).noquote() << "removing" << path << "of a service that no longer runs";
            file.remove();
            continue;
        }
        const QJsonArray accounts = document.value(QStringLiteral("accounts")).toArray();
        int online = 0;
        QString lines;
        for (const QJsonValue& account : accounts) {
            online += account.toObject().value(QStringLiteral("state")).toString() == describe(AccountStatus::State::Online);
            lines += accountLine(account.toObject(), now);
        }
        report.anyRunning = true;
        // Every account of a service logs in to its one forum; a file of an
        // older service may not name it.
        const QString forum = platform::printable(document.value(QStringLiteral("forum")).toString());
        report.text += QStringLiteral("quellon-onlined (pid %1)%2: %3/%4 online\n")
                           .arg(pid)
                           .arg(forum.isEmpty() ? QString() : QStringLiteral(" on ") + forum)
                           .arg(online)
                           .arg(accounts.size())
                     + lines;
    }
    if (!report.anyRunning)
        report.text = QStringLiteral("quellon-onlined is not running (no status in %1)\n").arg(directory);
    return report;
}

}  // namespace service
