#pragma once

#include "platform/Expected.h"
#include "platform/FileDescriptor.h"

#include <QString>

#include <sys/stat.h>

namespace platform {

// Who may own a folder whose files the programs trust.
enum class FolderOwners {
    OnlyMe,     // the user the program runs as
    MeOrRoot,   // or root, as systemd's own folders for a service are
};

// A folder the programs may trust: a real folder (not a symbolic link),
// owned as `owners` says, into which no other user may write.
struct TrustedFolder {
    FileDescriptor fd;      // open on the folder
    struct stat status {};  // the opened folder's
};

// Why a folder is not trusted.
struct TrustedFolderError {
    bool missing = false;  // there is no such folder
    QString reason;        // names the folder and what is wrong with it
};

Expected<TrustedFolder, TrustedFolderError> openTrustedFolder(const QString& path, FolderOwners owners);

// A folder for the user's runtime files (locks, sockets, the service's
// status): trusted as above and private, mode 0700. The writer (Create)
// makes a missing folder and narrows a folder of its own that others may
// read; a failing chmod is a problem, not a silence. A reader (Existing)
// takes the folder as it finds it.
enum class RuntimeFolderUse { Create, Existing };

Expected<TrustedFolder, TrustedFolderError> openPrivateRuntimeFolder(const QString& path, RuntimeFolderUse use);

}  // namespace platform
