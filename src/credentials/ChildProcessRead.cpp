/*
 * Runs a password-reading function in a forked child and carries its LoginPasswords back to the
 * parent through a close-on-exec pipe. The child serializes the result with QDataStream, writes
 * all of it and leaves with _exit. The parent reads until end of file, reaps the child, and
 * decodes only when the child exited with status 0. Both sides wipe the serialized bytes, and any
 * failure becomes a logged ExitNoStoredPassword result.
 */
#include "credentials/ChildProcessRead.h"

#include "credentials/CredentialsLog.h"
#include "credentials/SecretText.h"
#include "platform/ExitStatus.h"

#include <QDataStream>
#include <QIODevice>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace credentials {

namespace {

// The field order must match decode: exit status, message, whether there are passwords, then the
// list, which is empty when there are none.
QByteArray encode(const LoginPasswords& read)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << read.failure.exitStatus << read.failure.message << read.passwords.has_value()
        << read.passwords.value_or(QStringList());
    return bytes;
}

std::optional<LoginPasswords> decode(const QByteArray& bytes)
{
    QDataStream in(bytes);
    LoginPasswords read;
    bool hasPasswords = false;
    QStringList passwords;
    in >> read.failure.exitStatus >> read.failure.message >> hasPasswords >> passwords;
    // Reading past the end sets a non-Ok status, so a child that stopped mid-write yields no
    // answer rather than a partial one.
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    if (hasPasswords)
        read.passwords = std::move(passwords);
    return read;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        written += count;
    }
    return true;
}

QByteArray readAll(int fd)
{
    QByteArray bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        // End of file, once every write end is closed, and a read error both end the answer.
        if (count <= 0)
            break;
        bytes.append(buffer, count);
    }
    wipe(buffer, sizeof buffer);
    return bytes;
}

LoginPasswords failed(const QString& why)
{
    const QString message = QStringLiteral("the keyring could not be read: %1").arg(why);
    qCCritical(credentialsLog).noquote() << message;
    return {std::nullopt, {platform::ExitNoStoredPassword, message}};
}

}  // namespace

LoginPasswords readInChildProcess(const std::function<LoginPasswords()>& read)
{
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return failed(QStringLiteral("no pipe to a child process (%1)")
                          .arg(QString::fromLocal8Bit(std::strerror(errno))));
    // Nothing buffered is written twice, once by each process.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return failed(QStringLiteral("no child process (%1)").arg(QString::fromLocal8Bit(std::strerror(error))));
    }
    if (child == 0) {
        ::close(pipeEnds[0]);
        // _exit skips atexit handlers and static destructors, which belong to the parent's state.
        LoginPasswords result = read();
        QByteArray bytes = encode(result);
        const bool sent = writeAll(pipeEnds[1], bytes);
        wipe(bytes);
        if (result.passwords) {
            for (QString& password : *result.passwords)
                wipe(password);
        }
        std::fflush(nullptr);
        ::_exit(sent ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    // The parent closes its own write end first, so this read sees end of file once the child
    // exits.
    QByteArray bytes = readAll(pipeEnds[0]);
    ::close(pipeEnds[0]);
    int status = 0;
    // Retries only on EINTR; the status then tells a normal exit from a signal.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    std::optional<LoginPasswords> result;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        result = decode(bytes);
    wipe(bytes);
    if (!result)
        return failed(WIFSIGNALED(status)
                          ? QStringLiteral("the child process reading it ended with signal %1").arg(WTERMSIG(status))
                          : QStringLiteral("the child process reading it gave no answer"));
    return std::move(*result);
}

}  // namespace credentials
