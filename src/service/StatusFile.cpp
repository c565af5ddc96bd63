/*
 * Publishes the service's account list as compact JSON in <pid>.status inside a private runtime
 * folder, and reads every such file back for --status. open() first takes this process's liveness
 * lock in the folder and gives null, after one warning, when the folder or the lock cannot be had.
 * write() then replaces the file whole through a temporary file, fsync and rename, and the
 * destructor unlinks it. readStatusFiles() lists the folder, asks judgeLiveness about each pid
 * named there, which also deletes an ended service's files, and prints each running service as a
 * header line followed by one line per account.
 */
#include "service/StatusFile.h"

#include "platform/PrintableText.h"
#include "platform/RegularFile.h"
#include "platform/SystemCalls.h"
#include "platform/TrustedFolder.h"
#include "service/ServiceLog.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace service {

namespace {

// A status of a hundred accounts is some 30 KiB.
constexpr qint64 MaxStatusFileBytes = 1024 * 1024;

const QString Suffix = QStringLiteral(".status");

// An invalid time becomes an empty string; accountLine parses that back as an invalid QDateTime
// and leaves its part out.
QString timeText(const QDateTime& time)
{
    return time.isValid() ? time.toUTC().toString(Qt::ISODate) : QString();
}

// These keys are the ones accountLine and readStatusFiles look up; renaming one here breaks
// reading them back.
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

// Where the user can point the service at another folder.
const QString FolderVariables = QStringLiteral("RUNTIME_DIRECTORY or XDG_RUNTIME_DIR");

// The service's process id from its status file's name; nothing for a
// name that is not <pid>.status.
std::optional<qint64> pidOfStatusName(const QString& name)
{
    bool isNumber = false;
    const qint64 pid = name.chopped(Suffix.size()).toLongLong(&isNumber);
    // The round trip refuses names toLongLong would still accept: "0012.status" parses as 12, but
    // 12 gives "12.status", so it is skipped; zero and negative ids are refused too.
    if (!isNumber || pid <= 0 || name != QString::number(pid) + Suffix)
        return std::nullopt;
    return pid;
}

// One account's line of --status.
QString accountLine(const QJsonObject& account, const QDateTime& now)
{
    // A missing key reads as empty text; every text from the file is passed through
    // platform::printable before it is printed.
    const auto text = [&](const char* key) { return platform::printable(account.value(QLatin1String(key)).toString()); };
    QString line = QStringLiteral("  %1: %2").arg(text("account"), text("state"));
    const QDateTime since = QDateTime::fromString(account.value(QStringLiteral("onlineSince")).toString(), Qt::ISODate);
    if (since.isValid())
        line += QStringLiteral(" for %1 min").arg(std::max<qint64>(0, since.secsTo(now) / 60));
    const QDateTime keepAlive = QDateTime::fromString(account.value(QStringLiteral("lastKeepAlive")).toString(), Qt::ISODate);
    // Shown in local time to the second, with its age in seconds clamped at zero.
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
    // RUNTIME_DIRECTORY may hold several colon-separated folders; only the first is used, as it
    // stands.
    const QString runtime = qEnvironmentVariable("RUNTIME_DIRECTORY").section(QLatin1Char(':'), 0, 0);
    if (!runtime.isEmpty())
        return runtime;
    const QString user = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // Under XDG_RUNTIME_DIR the service uses a subfolder of its own; with neither variable set
    // there is no folder and the caller decides.
    if (!user.isEmpty())
        return user + QStringLiteral("/quellon-onlined");
    return std::nullopt;
}

std::unique_ptr<StatusFile> StatusFile::open(const QString& directory, QString forum)
{
    // Every failure of open() logs one warning and yields null, so the service runs on without a
    // status file.
    const auto refuse = [](const QString& problem) {
        qCWarning(serviceLog).noquote()
            << QStringLiteral("no status file: %1 - --status will not see this service (the folder must be the "
                              "service user's own, mode 0700; set %2 to another one)")
                   .arg(problem, FolderVariables);
        return nullptr;
    };
    // Create here against Existing in readStatusFiles: only a running service makes the folder,
    // --status never does.
    auto folder = platform::openPrivateRuntimeFolder(directory, platform::RuntimeFolderUse::Create);
    if (!folder)
        return refuse(folder.error().reason);
    // The lock is held before the file is ever written, so whenever <pid>.status exists its lock
    // has already been taken.
    auto lock = LivenessLock::take(folder->fd.get());
    if (!lock)
        return refuse(QStringLiteral("in %1, %2").arg(directory, lock.error()));
    return std::unique_ptr<StatusFile>(new StatusFile(directory, std::move(forum), std::move(folder->fd), std::move(*lock)));
}

StatusFile::StatusFile(QString directory, QString forum, platform::FileDescriptor folder, LivenessLock lock)
    : m_directory(std::move(directory))
    , m_name(QString::number(::getpid()) + Suffix)
    , m_forum(std::move(forum))
    , m_folder(std::move(folder))
    , m_lock(std::move(lock))
{
}

// Only the status file is removed here; the lock file goes with m_lock, whose own destructor runs
// after this body.
StatusFile::~StatusFile()
{
    ::unlinkat(m_folder.get(), QFile::encodeName(m_name).constData(), 0);
}

QString StatusFile::path() const
{
    return m_directory + QLatin1Char('/') + m_name;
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
    const QByteArray content = QJsonDocument(document).toJson(QJsonDocument::Compact);

    const QByteArray name = QFile::encodeName(m_name);
    // Readers never see a half-written file: the content goes to <pid>.status.new, reaches the
    // disk, and only then is renamed over the real name.
    const QByteArray temporary = name + ".new";
    // One left behind by a write that failed half-way.
    ::unlinkat(m_folder.get(), temporary.constData(), 0);
    const platform::FileDescriptor file(
        ::openat(m_folder.get(), temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    // Each step runs only if the one before it succeeded, and the rename replaces the old status
    // in one step.
    const bool written = file.isOpen() && platform::writeAll(file.get(), content) && ::fsync(file.get()) == 0
                         && ::renameat(m_folder.get(), temporary.constData(), m_folder.get(), name.constData()) == 0;
    if (written)
        return;
    const int error = errno;
    ::unlinkat(m_folder.get(), temporary.constData(), 0);
    // Only the first failed write is logged, so repeated failures do not fill the log.
    if (!std::exchange(m_failureLogged, true))
        qCWarning(serviceLog).noquote()
            << QStringLiteral("cannot write the status file %1: %2 (--status will not see this service; check %3)")
                   .arg(path(), platform::systemError(error), FolderVariables);
}

platform::Expected<StatusReport, QString> readStatusFiles(const QString& directory, const QDateTime& now)
{
    const auto folder = platform::openPrivateRuntimeFolder(directory, platform::RuntimeFolderUse::Existing);
    // A folder that does not exist is no error: the report then says that no service is running.
    if (!folder && !folder.error().missing)
        return platform::failure(QStringLiteral("no status can be read: %1 (set %2 to the service's folder)")
                                     .arg(folder.error().reason, FolderVariables));
    StatusReport report;
    // Sorted by name, so the pids sort as text: "100.status" comes before "99.status".
    const QStringList names =
        !folder ? QStringList() : QDir(directory).entryList({QLatin1Char('*') + Suffix}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const std::optional<qint64> pid = pidOfStatusName(name);
        if (!pid)
            continue;
        // An ended service's status and lock files are deleted inside judgeLiveness, so --status
        // clears stale files as it goes.
        const platform::Expected<Liveness, QString> liveness = judgeLiveness(folder->fd.get(), *pid, name);
        if (!liveness) {
            qCWarning(serviceLog).noquote()
                << "cannot tell whether the service of" << name << "runs:" << liveness.error();
            continue;
        }
        if (*liveness == Liveness::Ended) {
            qCDebug(serviceLog).noquote() << "removed" << name << "of a service that no longer runs";
            continue;
        }
        // Read through the path, refusing links and capped at MaxStatusFileBytes.
        const platform::Expected<QByteArray, QString> file =
            platform::readRegularFile(directory + QLatin1Char('/') + name, MaxStatusFileBytes, platform::Links::Refuse);
        const QJsonObject document = QJsonDocument::fromJson(file.value_or(QByteArray())).object();
        // An unreadable file parses as an empty object whose pid reads as 0, which never equals a
        // valid pid; a readable file must name the pid its file name carries.
        if (!file || document.value(QStringLiteral("pid")).toInteger() != *pid) {
            qCWarning(serviceLog).noquote()
                << "the status of the running service" << *pid << "cannot be read:"
                << (file ? QStringLiteral("it is not its status") : file.error());
            continue;
        }
        const QJsonArray accounts = document.value(QStringLiteral("accounts")).toArray();
        int online = 0;
        QString lines;
        for (const QJsonValue& account : accounts) {
            // The comparison adds 1 for each account whose stored state text is Online's
            // description.
            online += account.toObject().value(QStringLiteral("state")).toString() == describe(AccountStatus::State::Online);
            lines += accountLine(account.toObject(), now);
        }
        report.anyRunning = true;
        // Every account of a service logs in to its one forum; a file of an
        // older service may not name it.
        const QString forum = platform::printable(document.value(QStringLiteral("forum")).toString());
        // Two of three accounts online gives "(pid 4242): 2/3 online", with " on <forum>" only
        // when the file names one.
        report.text += QStringLiteral("quellon-onlined (pid %1)%2: %3/%4 online\n")
                           .arg(*pid)
                           .arg(forum.isEmpty() ? QString() : QStringLiteral(" on ") + forum)
                           .arg(online)
                           .arg(accounts.size())
                     + lines;
    }
    // Reached when the folder is missing or empty, or holds only files of ended or unreadable
    // services.
    if (!report.anyRunning)
        report.text = QStringLiteral("quellon-onlined is not running (no status in %1)\n").arg(directory);
    return report;
}

}  // namespace service
