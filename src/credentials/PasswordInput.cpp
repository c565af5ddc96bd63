#include "credentials/PasswordInput.h"

#include "credentials/SecretText.h"
#include "platform/SystemCalls.h"

#include <QStringDecoder>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <termios.h>
#include <unistd.h>

namespace credentials {

namespace {

// The terminal's settings while its echo is off, for the signal handler
// that puts them back when the program is interrupted mid-read.
struct termios g_savedTerminal;
volatile sig_atomic_t g_terminalFd = -1;

constexpr std::array<int, 4> InterruptingSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

extern "C" void restoreTerminalAndDie(int signalNumber)
{
    if (g_terminalFd >= 0)
        tcsetattr(g_terminalFd, TCSAFLUSH, &g_savedTerminal);
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

// Switches the terminal's echo off for its lifetime, and on again on every
// way out: return, exception and the usual interrupting signals.
class EchoOff {
public:
    explicit EchoOff(int terminal)
        : m_terminal(terminal)
    {
        if (tcgetattr(terminal, &g_savedTerminal) != 0)
            return;
        struct sigaction restoring {};
        restoring.sa_handler = restoreTerminalAndDie;
        sigemptyset(&restoring.sa_mask);
        for (std::size_t i = 0; i < InterruptingSignals.size(); ++i)
            sigaction(InterruptingSignals[i], &restoring, &m_previousHandlers[i]);
        m_handlersInstalled = true;
        g_terminalFd = terminal;
        struct termios silent = g_savedTerminal;
        silent.c_lflag &= tcflag_t(~(ECHO | ECHOE | ECHOK | ECHONL));
        m_active = tcsetattr(terminal, TCSAFLUSH, &silent) == 0;
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;
    ~EchoOff()
    {
        if (m_active)
            tcsetattr(m_terminal, TCSAFLUSH, &g_savedTerminal);
        if (!m_handlersInstalled)
            return;
        g_terminalFd = -1;
        for (std::size_t i = 0; i < InterruptingSignals.size(); ++i)
            sigaction(InterruptingSignals[i], &m_previousHandlers[i], nullptr);
    }

    // Typing with the echo on would show the password.
    bool active() const { return m_active; }

private:
    int m_terminal;
    bool m_active = false;
    bool m_handlersInstalled = false;
    std::array<struct sigaction, InterruptingSignals.size()> m_previousHandlers{};
};

// The bytes of one line, without its line end ("\n" or "\r\n"); wiped when done.
class LineBuffer {
public:
    LineBuffer() = default;
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;
    ~LineBuffer() { wipe(m_bytes.data(), m_bytes.size()); }

    // Reads up to a line end or the end of the input; fails on a read error
    // or a line longer than MaxPasswordBytes.
    platform::Expected<void, QString> readLine(int input)
    {
        for (;;) {
            char byte = 0;
            const ssize_t got = ::read(input, &byte, 1);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return platform::failure(
                    QStringLiteral("cannot read the password: %1").arg(platform::systemError(errno)));
            if (got == 0 || byte == '\n')
                break;
            if (m_size == m_bytes.size()) {
                wipe(&byte, 1);
                return tooLong();
            }
            m_bytes[m_size++] = byte;
            wipe(&byte, 1);
        }
        if (m_size > 0 && m_bytes[m_size - 1] == '\r')
            m_bytes[--m_size] = '\0';
        if (m_size > MaxPasswordBytes)
            return tooLong();
        return {};
    }

    QByteArrayView bytes() const { return QByteArrayView(m_bytes.data(), qsizetype(m_size)); }

private:
    static platform::Unexpected<QString> tooLong()
    {
        return platform::failure(QStringLiteral("the password is longer than %1 bytes").arg(MaxPasswordBytes));
    }

    // Room for the longest password and the "\r" of a "\r\n" line end.
    std::array<char, MaxPasswordBytes + 1> m_bytes{};
    std::size_t m_size = 0;
};

// Logged by the command that asked for the password, with what it makes of it.
GivenPassword refused(const QString& problem)
{
    return platform::failure(problem);
}

}  // namespace

GivenPassword readPassword(int input, int promptOutput, const QString& prompt)
{
    LineBuffer line;
    if (isatty(input)) {
        platform::writeAll(promptOutput, prompt.toLocal8Bit());
        const EchoOff echoOff(input);
        if (!echoOff.active())
            return refused(QStringLiteral("the terminal's echo cannot be switched off, so the password would show"));
        const platform::Expected<void, QString> read = line.readLine(input);
        // The Enter that ended the line was not echoed either.
        platform::writeAll(promptOutput, QByteArrayLiteral("\n"));
        if (!read)
            return refused(read.error());
    } else if (const platform::Expected<void, QString> read = line.readLine(input); !read) {
        return refused(read.error());
    }

    if (line.bytes().isEmpty())
        return refused(QStringLiteral("no password was given"));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString password = utf8(line.bytes());
    if (utf8.hasError()) {
        wipe(password);
        return refused(QStringLiteral("the password is not UTF-8 text"));
    }
    return password;
}

}  // namespace credentials
