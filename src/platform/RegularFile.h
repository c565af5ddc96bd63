#pragma once

#include "platform/Expected.h"
#include "platform/FileDescriptor.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

namespace platform {

// Whether the last part of a path may be a symbolic link. Files the user
// names (ca-file, the configuration, the accounts list) may be links, as
// dotfile managers make them; files that hold secrets or that the programs
// keep for themselves may not.
enum class Links { Follow, Refuse };

// A regular file opened for reading.
struct RegularFile {
    FileDescriptor fd;
    struct stat status {};  // the opened file's
};

// Why a file was not opened.
struct RegularFileError {
    int openError = 0;        // errno of a failed open: ENOENT (no such file), ELOOP (a refused link), ...
    bool notRegular = false;  // a folder, FIFO, device or socket
    QString reason;           // "<path> is not a regular file", ...
};

// Opens the file for reading only when it is a regular file. The open never
// waits: a FIFO or a device named instead of a file is refused at once,
// not read from.
Expected<RegularFile, RegularFileError> openRegularFile(const QString& path, Links links);

// The whole content of a regular file of at most maxBytes, or why there is
// none: "<path> cannot be read: ...", "<path> is larger than N bytes", ...
Expected<QByteArray, QString> readRegularFile(const QString& path, qint64 maxBytes, Links links);

}  // namespace platform
