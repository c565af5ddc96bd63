#pragma once

#include "service/AccountStatus.h"

#include <QString>

#include <optional>
#include <vector>

namespace service {

// The file in which a running service keeps its accounts' status for
// `quellon-onlined --status`: <directory>/<pid>.status, JSON, mode 0600,
// replaced whole on every change and removed when the service ends. It
// holds names, states, times and reasons, never a password.
class StatusFile {
public:
    // The folder: $RUNTIME_DIRECTORY (systemd's RuntimeDirectory=), else
    // $XDG_RUNTIME_DIR/quellon-onlined; nothing when neither is set.
    static std::optional<QString> directory();

    // `forum` is the address every account of the service logs in to.
    explicit StatusFile(QString directory, QString forum = {});
    ~StatusFile();
    StatusFile(const StatusFile&) = delete;
    StatusFile& operator=(const StatusFile&) = delete;

    // Failures are logged once; the service goes on without the file.
    void write(const std::vector<AccountStatus>& accounts);

    const QString& path() const { return m_path; }

private:
    QString m_path;
    QString m_forum;
    bool m_failureLogged = false;
};

// What --status prints about the services whose files are in `directory`,
// and whether any of them is running; files of services that are no longer
// running are removed.
struct StatusReport {
    bool anyRunning = false;
    QString text;
};
StatusReport readStatusFiles(const QString& directory, const QDateTime& now);

}  // namespace service
