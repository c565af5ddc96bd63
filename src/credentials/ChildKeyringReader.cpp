#include "credentials/ChildKeyringReader.h"

#include "credentials/CredentialsLog.h"
#include "credentials/PasswordInput.h"
#include "credentials/SecretText.h"
#include "platform/SystemCalls.h"
#include "platform/ExitStatus.h"

#include <QCoreApplication>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace credentials {

namespace {

// The child writes its answer here, a pipe from its parent: never to its
// standard output, which may be a terminal.
constexpr int AnswerDescriptor = 3;

// The answer, on the pipe: the outcome (one byte: PasswordRead, or the
// StoreOutcome of a failure), then the keyring's words and the password,
// each as a 32-bit little-endian length and UTF-8 bytes.
// A password longer than a login could use is cut just past that length, so
// the reader's caller still sees it is too long; the words are cut at
// MaxDetailCharacters.
constexpr qsizetype MaxDetailCharacters = 1024;
constexpr char PasswordRead = 0;
constexpr qsizetype MaxAnswerBytes = 1 + 4 + MaxDetailCharacters * 3 + 4 + (MaxPasswordBytes + 1) * 3;

void appendField(QByteArray& answer, const QByteArray& field)
{
    const quint32 length = qToLittleEndian(quint32(field.size()));
    answer.append(reinterpret_cast<const char*>(&length), sizeof length);
    answer.append(field);
}

// Built in a buffer of its final size, so that no copy of the password is
// left behind by a reallocation.
QByteArray encodeAnswer(const StoredPassword& result)
{
    QString password = result.value_or(QString());
    if (password.size() > MaxPasswordBytes + 1)
        password.truncate(MaxPasswordBytes + 1);
    QByteArray passwordBytes = password.toUtf8();
    wipe(password);
    const QByteArray detail = (result ? QString() : result.error().detail).left(MaxDetailCharacters).toUtf8();
    QByteArray answer;
    answer.reserve(1 + 4 + detail.size() + 4 + passwordBytes.size());
    answer.append(result ? PasswordRead : char(result.error().outcome));
    appendField(answer, detail);
    appendField(answer, passwordBytes);
    wipe(passwordBytes);
    return answer;
}

// The next field of an answer from `offset` on; nothing when the answer ends first.
std::optional<QByteArrayView> takeField(const QByteArray& answer, qsizetype& offset)
{
    if (answer.size() - offset < 4)
        return std::nullopt;
    const quint32 length = qFromLittleEndian<quint32>(answer.constData() + offset);
    offset += 4;
    if (qsizetype(length) > answer.size() - offset)
        return std::nullopt;
    const QByteArrayView field(answer.constData() + offset, qsizetype(length));
    offset += qsizetype(length);
    return field;
}

// The child's answer; nothing when the bytes are no answer.
std::optional<StoredPassword> decodeAnswer(const QByteArray& answer)
{
    if (answer.isEmpty() || answer[0] < PasswordRead || answer[0] > char(StoreOutcome::Failed))
        return std::nullopt;
    qsizetype offset = 1;
    const std::optional<QByteArrayView> detail = takeField(answer, offset);
    const std::optional<QByteArrayView> password = detail ? takeField(answer, offset) : std::nullopt;
    if (!password || offset != answer.size())
        return std::nullopt;
    if (answer[0] == PasswordRead)
        return StoredPassword(QString::fromUtf8(*password));
    return StoredPassword(platform::failure(StoreFailure{StoreOutcome(answer[0]), QString::fromUtf8(*detail)}));
}

// What came back from the child: its answer (at most MaxAnswerBytes) and
// how it ended; nothing when the deadline came first, after killing it.
struct ChildEnd {
    QByteArray answer;
    int status = 0;
};

// Reads the answer until the child has ended and the pipe is drained or
// closed; a process the child left behind (a bus it started, say) may hold
// the pipe open, and is not waited for. A child that sends more than an
// answer can be is ended.
std::optional<ChildEnd> awaitChild(pid_t child, int fd, std::chrono::steady_clock::time_point deadline)
{
    constexpr int SliceMilliseconds = 10;
    ChildEnd end;
    end.answer.resize(MaxAnswerBytes);
    qsizetype got = 0;
    bool exited = false;
    bool reading = true;
    while (!exited || reading) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            end.answer.truncate(got);
            wipe(end.answer);
            return std::nullopt;
        }
        exited = exited || waitpid(child, &end.status, WNOHANG) == child;
        if (!reading) {
            poll(nullptr, 0, SliceMilliseconds);
            continue;
        }
        pollfd waiting{fd, POLLIN, 0};
        const int ready = poll(&waiting, 1, exited ? 0 : SliceMilliseconds);
        if (ready == 0) {
            reading = !exited;
            continue;
        }
        const ssize_t read = ready > 0 ? ::read(fd, end.answer.data() + got, size_t(end.answer.size() - got)) : -1;
        if (read < 0 && errno == EINTR)
            continue;
        got += read > 0 ? read : 0;
        reading = read > 0 && got < end.answer.size();
        if (read > 0 && !reading)
            kill(child, SIGKILL);
    }
    end.answer.truncate(got);
    return end;
}

QString describeEnd(int status)
{
    if (WIFEXITED(status))
        return QStringLiteral("exit status %1").arg(WEXITSTATUS(status));
    return QStringLiteral("signal %1").arg(WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace

ChildKeyringReader::ChildKeyringReader(const QString& forumSite, std::chrono::milliseconds waitLimit)
    : m_forumSite(forumSite)
    , m_waitLimit(waitLimit)
{
}

StoredPassword ChildKeyringReader::read(const QString& account)
{
    using platform::failure;
    int answerPipe[2];
    if (pipe2(answerPipe, O_CLOEXEC) != 0)
        return failure(StoreFailure{
            StoreOutcome::Failed, QStringLiteral("no pipe for the keyring reader: %1").arg(platform::systemError(errno))});
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, answerPipe[1], AnswerDescriptor);
    QByteArray accountArgument = account.toUtf8();
    QByteArray forumArgument = m_forumSite.toUtf8();
    char* const arguments[] = {program_invocation_name, const_cast<char*>(KeyringReaderArgument),
                               accountArgument.data(), forumArgument.data(), nullptr};
    pid_t child = 0;
    // Our own binary, as the system knows it: no search path or other outside input picks it.
    const int spawnError = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(answerPipe[1]);
    if (spawnError != 0) {
        close(answerPipe[0]);
        return failure(
            StoreFailure{StoreOutcome::Failed,
                         QStringLiteral("the keyring reader did not start: %1").arg(platform::systemError(spawnError))});
    }

    std::optional<ChildEnd> end = awaitChild(child, answerPipe[0], std::chrono::steady_clock::now() + m_waitLimit);
    close(answerPipe[0]);
    if (!end)
        return failure(StoreFailure{
            StoreOutcome::NoKeyring,
            QStringLiteral("the keyring reader did not answer within %1 s").arg(double(m_waitLimit.count()) / 1000.0)});
    std::optional<StoredPassword> result = decodeAnswer(end->answer);
    wipe(end->answer);
    if (!result)
        return failure(StoreFailure{
            StoreOutcome::Failed,
            QStringLiteral("the keyring reader ended without an answer (%1)").arg(describeEnd(end->status))});
    return std::move(*result);
}

bool isKeyringReaderRun(int argc, char** argv)
{
    return argc >= 2 && std::strcmp(argv[1], KeyringReaderArgument) == 0;
}

int runKeyringReader(int argc, char** argv)
{
    struct stat answerChannel {};
    if (argc != 4 || fstat(AnswerDescriptor, &answerChannel) != 0 || !S_ISFIFO(answerChannel.st_mode)) {
        qCCritical(credentialsLog).noquote() << KeyringReaderArgument
                                             << "is for the program's own use: it answers its parent through a pipe it hands over";
        return platform::ExitUsage;
    }
    // QtKeychain waits for the keyring in an event loop.
    const QCoreApplication application(argc, argv);
    StoredPassword result = KeychainPasswordStore(QString::fromUtf8(argv[3])).read(QString::fromUtf8(argv[2]));
    QByteArray answer = encodeAnswer(result);
    if (result)
        wipe(*result);
    const bool sent = platform::writeAll(AnswerDescriptor, answer);
    wipe(answer);
    return sent ? platform::ExitNormal : platform::ExitUnexpectedError;
}

}  // namespace credentials
