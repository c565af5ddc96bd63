/*
 * Opens a path read-only without blocking, and keeps it only when fstat shows a regular file.
 * readRegularFile builds on that to read at most a byte cap. Each failure carries a message naming
 * the path, and openRegularFile also reports the open's errno and whether the file was of another
 * type.
 */
#include "platform/RegularFile.h"

#include "platform/SystemCalls.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>

namespace platform {

Expected<RegularFile, RegularFileError> openRegularFile(const QString& path, Links links)
{
    RegularFile file;
    // O_NONBLOCK keeps the open of a FIFO without a writer from waiting
    // forever; it changes nothing for a regular file's reads.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (links == Links::Refuse ? O_NOFOLLOW : 0);
    file.fd = FileDescriptor(::open(QFile::encodeName(path).constData(), flags));
    if (!file.fd.isOpen()) {
        const int openError = errno;
        // ELOOP under Refuse is how O_NOFOLLOW reports a link, so it gets its own message.
        return failure(RegularFileError{openError, false,
                                        openError == ELOOP && links == Links::Refuse
                                            ? QStringLiteral("%1 is a symbolic link").arg(path)
                                            : QStringLiteral("%1 cannot be read: %2").arg(path, systemError(openError))});
    }
    if (::fstat(file.fd.get(), &file.status) != 0)
        return failure(RegularFileError{0, false, QStringLiteral("%1 cannot be examined: %2").arg(path, systemError(errno))});
    if (!S_ISREG(file.status.st_mode))
        return failure(RegularFileError{0, true, QStringLiteral("%1 is not a regular file").arg(path)});
    return file;
}

Expected<QByteArray, QString> readRegularFile(const QString& path, qint64 maxBytes, Links links)
{
    const Expected<RegularFile, RegularFileError> file = openRegularFile(path, links);
    if (!file)
        return failure(file.error().reason);
    // One byte more than allowed tells a larger file apart, even one that
    // grew after it was examined.
    QByteArray bytes(maxBytes + 1, Qt::Uninitialized);
    qint64 size = 0;
    // read may return fewer bytes than asked, so the loop goes on until the buffer is full or end
    // of file is reached, and retries after EINTR.
    while (size < bytes.size()) {
        const ssize_t got = ::read(file->fd.get(), bytes.data() + size, std::size_t(bytes.size() - size));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return failure(QStringLiteral("%1 cannot be read: %2").arg(path, systemError(errno)));
        if (got == 0)
            break;
        size += got;
    }
    // With maxBytes 10, an 11-byte file fills all 11 slots and is refused, while a 10-byte file
    // reaches end of file at 10 and is kept.
    if (size > maxBytes)
        return failure(QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(maxBytes));
    bytes.truncate(size);
    return bytes;
}

}  // namespace platform
