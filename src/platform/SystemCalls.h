#pragma once

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace platform {

// Writes all of the bytes, through interrupted and partial writes; false
// when the descriptor takes no more (closed, broken pipe).
inline bool writeAll(int output, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t now = ::write(output, bytes.constData() + written, std::size_t(bytes.size() - written));
        if (now < 0 && errno == EINTR)
            continue;
        if (now <= 0)
            return false;
        written += now;
    }
    return true;
}

// The system's words for an errno value.
inline QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace platform
