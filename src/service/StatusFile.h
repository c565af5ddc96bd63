#pragma once

#include "platform/Expected.h"
#include "platform/FileDescriptor.h"
#include "service/AccountStatus.h"
#include "service/LivenessLock.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace service {

// The file in which a running service keeps its accounts' status for
// `quellon-onlined --status`: <directory>/<pid>.status, JSON, mode 0600,
// replaced whole on every change and removed when the service ends. It
// holds names, states, times and reasons, never a password. The folder must
// be the user's own and private (see platform/TrustedFolder.h); beside the
// file the service holds its LivenessLock.
class StatusFile {
public:
    // The folder: $RUNTIME_DIRECTORY (systemd's RuntimeDirectory=), else
    // $XDG_RUNTIME_DIR/quellon-onlined; nothing when neither is set.
    static std::optional<QString> directory();

    // The status file of this service in `directory`, which is made when
    // missing. Nothing, after one line saying what is wrong, when the folder
    // is refused or the lock cannot be taken: the service then goes on
    // without a status file. `forum` is the address every account of the
    // service logs in to.
    static std::unique_ptr<StatusFile> open(const QString& directory, QString forum = {});

    ~StatusFile();
    StatusFile(const StatusFile&) = delete;
    StatusFile& operator=(const StatusFile&) = delete;

    // Writes a new file beside the old one (never through a link planted at
    // either name) and renames it over the old one, so a reader sees one
    // whole status or the other. Failures are logged once; the service goes
    // on without the file.
    void write(const std::vector<AccountStatus>& accounts);

    QString path() const;

private:
    StatusFile(QString directory, QString forum, platform::FileDescriptor folder, LivenessLock lock);

    QString m_directory;
    QString m_name;
    QString m_forum;
    platform::FileDescriptor m_folder;
    LivenessLock m_lock;  // after m_folder: removed while the folder is still open
    bool m_failureLogged = false;
};

// What --status prints about the services whose files are in `directory`,
// and whether any of them is running; files of services that are no longer
// running are removed.
struct StatusReport {
    bool anyRunning = false;
    QString text;
};

// The report, or why the folder cannot be read, for standard error.
platform::Expected<StatusReport, QString> readStatusFiles(const QString& directory, const QDateTime& now);

}  // namespace service
