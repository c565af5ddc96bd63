#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace platform {

// How much both programs log: -q shows warnings and above, -v adds debug.
enum class LogVerbosity { Quiet, Normal, Verbose };

// Installs the writer of both programs' log lines: one line per message on
// standard error, written at once so lines of different threads never
// interleave. On a terminal or in a file each line carries its time and
// level; when standard error is the journal (JOURNAL_STREAM names it), it
// starts with the syslog priority instead ("<6>quellon.session: ...") and
// the journal keeps the time. QT_MESSAGE_PATTERN still replaces the format.
void installLogOutput();

// Switches the debug or the info lines of every quellon.* category on or
// off. QT_LOGGING_RULES, when set, still has the last word.
void setLogVerbosity(LogVerbosity verbosity);

// Tags the lines logged on the calling thread from now on ("[alice] login
// accepted ..."), so an account's lines carry its name; "" removes the tag.
void tagThisThreadsLogLines(const QString& tag);

// Tags the calling thread's lines while it lives, then restores the tag
// before it: on a thread that serves several accounts, each account's
// handlers tag their own lines. An empty tag changes nothing.
class ScopedLogTag {
public:
    explicit ScopedLogTag(const QString& tag);
    ~ScopedLogTag();
    ScopedLogTag(const ScopedLogTag&) = delete;
    ScopedLogTag& operator=(const ScopedLogTag&) = delete;

private:
    bool m_tagged;
    QString m_previous;
};

// Whether JOURNAL_STREAM ("device:inode") names the open file `fd`, as
// systemd sets it for a service whose output goes to the journal.
bool journalStreamNames(const QByteArray& journalStream, int fd);

// The syslog priority prefix of a message type: "<3>" error (critical and
// fatal too), "<4>" warning, "<6>" info, "<7>" debug.
QByteArray syslogPrefix(QtMsgType type);

}  // namespace platform
