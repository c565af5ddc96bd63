/*
 * Opens a folder by path and decides whether it may be trusted: one open refuses links and
 * non-folders, fstat reads the opened descriptor, and checkTrusted judges owner and write bits
 * from that status. openPrivateRuntimeFolder builds on it for runtime folders: the writer creates
 * the folder, checks it with only the user as owner, and narrows a wider mode through the same
 * descriptor.
 */
#include "platform/TrustedFolder.h"

#include "platform/SystemCalls.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

namespace {

constexpr mode_t PrivateMode = 0700;

QString modeText(mode_t mode)
{
    // Four octal digits of the permission and special bits, with the file type dropped: a folder
    // with st_mode 040755 gives "0755".
    return QStringLiteral("%1").arg(mode & 07777, 4, 8, QLatin1Char('0'));
}

// Whether the opened folder may be trusted, or why not.
Expected<void, QString> checkTrusted(const QString& path, const struct stat& status, FolderOwners owners)
{
    const uid_t me = ::geteuid();
    // Root passes as owner only under MeOrRoot.
    const bool ownerTrusted = status.st_uid == me || (owners == FolderOwners::MeOrRoot && status.st_uid == 0);
    if (!ownerTrusted)
        return failure(QStringLiteral("the folder %1 belongs to user %2, not to %3the user the program runs as (%4)")
                           .arg(path)
                           .arg(status.st_uid)
                           .arg(owners == FolderOwners::MeOrRoot ? QStringLiteral("root or ") : QString())
                           .arg(me));
    // Only write bits for group or others refuse the folder; read and search bits for them pass
    // here.
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return failure(
            QStringLiteral("other users may write into the folder %1 (mode %2)").arg(path, modeText(status.st_mode)));
    return {};
}

}  // namespace

Expected<TrustedFolder, TrustedFolderError> openTrustedFolder(const QString& path, FolderOwners owners)
{
    // An empty path is reported as missing.
    if (path.isEmpty())
        return failure(TrustedFolderError{true, QStringLiteral("no folder is named")});
    TrustedFolder folder;
    folder.fd = FileDescriptor(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.fd.isOpen()) {
        const int error = errno;
        // With O_DIRECTORY, a link is refused as ENOTDIR: lstat tells it apart.
        struct stat link {};
        if (error == ELOOP || (::lstat(QFile::encodeName(path).constData(), &link) == 0 && S_ISLNK(link.st_mode)))
            return failure(TrustedFolderError{false, QStringLiteral("the folder %1 is a symbolic link").arg(path)});
        if (error == ENOTDIR)
            return failure(TrustedFolderError{false, QStringLiteral("%1 is not a folder").arg(path)});
        // Only ENOENT marks the folder missing; permission and other errors are reported against a
        // path that exists.
        return failure(TrustedFolderError{
            error == ENOENT, QStringLiteral("the folder %1 cannot be opened: %2").arg(path, systemError(error))});
    }
    // The status comes from the descriptor, not the path, so the checks judge the very folder that
    // was opened.
    if (::fstat(folder.fd.get(), &folder.status) != 0)
        return failure(
            TrustedFolderError{false, QStringLiteral("the folder %1 cannot be examined: %2").arg(path, systemError(errno))});
    if (const Expected<void, QString> trusted = checkTrusted(path, folder.status, owners); !trusted)
        return failure(TrustedFolderError{false, trusted.error()});
    return folder;
}

Expected<TrustedFolder, TrustedFolderError> openPrivateRuntimeFolder(const QString& path, RuntimeFolderUse use)
{
    // Only the writer creates; EEXIST passes because the folder is checked next either way.
    if (use == RuntimeFolderUse::Create && !path.isEmpty() && ::mkdir(QFile::encodeName(path).constData(), PrivateMode) != 0
        && errno != EEXIST) {
        const int error = errno;
        // ENOENT here means a parent folder is missing.
        return failure(TrustedFolderError{
            error == ENOENT, QStringLiteral("the folder %1 cannot be created: %2").arg(path, systemError(error))});
    }
    Expected<TrustedFolder, TrustedFolderError> folder = openTrustedFolder(path, FolderOwners::OnlyMe);
    if (!folder || use == RuntimeFolderUse::Existing)
        return folder;
    // Compared with the special bits included, so 0700 returns at once while 0750 or 01700 is
    // changed to 0700.
    if ((folder->status.st_mode & 07777) == PrivateMode)
        return folder;
    // A folder of the user's own that others may only read (systemd makes
    // RuntimeDirectory= 0755 by default) is narrowed through the open
    // descriptor, so the folder checked is the folder changed.
    if (::fchmod(folder->fd.get(), PrivateMode) != 0)
        return failure(TrustedFolderError{false, QStringLiteral("the folder %1 cannot be made private (mode %2): %3")
                                                     .arg(path, modeText(folder->status.st_mode), systemError(errno))});
    return folder;
}

}  // namespace platform
