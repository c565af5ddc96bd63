/*
 * Runs the demo console as a single poll loop over three descriptors: a signalfd for the stop
 * signals, a self-pipe that the forum's thread writes at the first successful login, and standard
 * input. The wake byte arms one deadline, m_dropLoginsAfter later. The poll timeout is the time
 * left until that deadline, and reaching it drops every login once. Input bytes go through
 * CommandLineSplitter, and each complete line becomes a forum switch. Apart from loginSucceeded,
 * the code runs on the thread that calls run.
 */
#include "DemoControl.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

const std::string CommandList = "the commands are drop, drop ACCOUNT, down, up and refuse ACCOUNT";

// The poll timeout until a point in time, rounded up so that it never wakes early.
int millisecondsUntil(Clock::time_point due)
{
    // For example, 1.2 ms left gives 2 and a past deadline gives 0, so poll returns at once. The
    // clamp keeps a long wait within int.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now()).count();
    return static_cast<int>(std::clamp<decltype(left)>(left, 0, INT_MAX));
}

// Reads errno when it throws, so it must directly follow the failing call.
[[noreturn]] void failWith(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

DemoControl::DemoControl(std::optional<std::chrono::seconds> dropLoginsAfter, const sigset_t& stopSignals)
    : m_dropLoginsAfter(dropLoginsAfter)
{
    // With -1, signalfd makes a new descriptor. CLOEXEC and, for the pipe, O_NONBLOCK keep both
    // out of child processes and keep reads and writes from blocking.
    m_signals = signalfd(-1, &stopSignals, SFD_CLOEXEC);
    if (m_signals < 0)
        failWith("signalfd");
    // A constructor that throws runs no destructor, so the signal descriptor is closed here by
    // hand.
    if (pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        close(m_signals);
        failWith("pipe");
    }
}

DemoControl::~DemoControl()
{
    close(m_signals);
    close(m_wake[0]);
    close(m_wake[1]);
}

void DemoControl::loginSucceeded()
{
    // exchange returns the old value, so only the first caller writes the byte and the countdown
    // is armed once.
    if (!m_loginSeen.exchange(true)) {
        const char byte = 1;
        // The pipe is empty and non-blocking: this one byte always fits.
        [[maybe_unused]] const ssize_t written = write(m_wake[1], &byte, 1);
    }
}

void DemoControl::run(testing_support::TestForum& forum, const Print& report, const Print& complain)
{
    std::optional<Clock::time_point> dropAt;
    bool readingInput = true;
    for (;;) {
        // poll ignores a descriptor of -1, so once input is over, standard input drops out without
        // rebuilding the array.
        pollfd watched[] = {{m_signals, POLLIN, 0}, {m_wake[0], POLLIN, 0}, {readingInput ? STDIN_FILENO : -1, POLLIN, 0}};
        // With no deadline, -1 waits without limit. An interrupted poll simply loops again.
        if (poll(watched, std::size(watched), dropAt ? millisecondsUntil(*dropAt) : -1) < 0) {
            if (errno == EINTR)
                continue;
            failWith("poll");
        }
        // Checked first, so a stop signal wins over input or a deadline ready in the same wake.
        // The signal is left unread.
        if (watched[0].revents != 0)
            return;
        if (watched[1].revents != 0) {
            char byte;
            // Only one byte is ever written. With no drop time set, it is drained and nothing is
            // armed.
            [[maybe_unused]] const ssize_t drained = read(m_wake[0], &byte, 1);
            if (m_dropLoginsAfter)
                dropAt = Clock::now() + *m_dropLoginsAfter;
        }
        // Checked after every wake, including a timeout where no descriptor is ready.
        // m_dropLoginsAfter is set whenever dropAt is.
        if (dropAt && Clock::now() >= *dropAt) {
            report("forum     drops every login, " + std::to_string(m_dropLoginsAfter->count())
                   + " s after the first login");
            forum.dropLogins();
            dropAt.reset();  // once: the wake pipe is written only at the first login
        }
        if (watched[2].revents != 0)
            readingInput = readCommands(forum, report, complain);
    }
}

bool DemoControl::readCommands(testing_support::TestForum& forum, const Print& report, const Print& complain)
{
    char buffer[512];
    // A single read per readiness, of at most 512 bytes. A line cut between two reads is joined
    // again in m_lines.
    const ssize_t length = read(STDIN_FILENO, buffer, sizeof buffer);
    if (length == 0)
        return false;  // end of input: serve on without commands
    if (length < 0) {
        if (errno == EINTR || errno == EAGAIN)
            return true;
        complain(std::string("standard input cannot be read (") + std::strerror(errno) + "); commands are off");
        return false;
    }
    for (const auto& line : m_lines.feed(std::string_view(buffer, static_cast<size_t>(length)))) {
        if (!line)
            complain("a line of more than " + std::to_string(CommandLineSplitter::MaxLength)
                     + " bytes is no command; " + CommandList);
        else
            obey(*line, forum, report, complain);
    }
    return true;
}

void DemoControl::obey(const std::string& line, testing_support::TestForum& forum, const Print& report,
                       const Print& complain)
{
    // A blank line, such as the "\r" of an empty CRLF line, is ignored rather than called unknown.
    if (line.find_first_not_of(" \t\r") == std::string::npos)
        return;
    const auto command = parseDemoCommand(line);
    if (!command) {
        complain("unknown command; " + CommandList);
        return;
    }
    switch (command->kind) {
    case DemoCommand::Kind::Drop:
        if (command->account.empty()) {
            report("forum     drops every login");
            forum.dropLogins();
        } else if (!forum.dropLogin(command->account)) {
            report("forum     has no login of " + command->account + " to drop");
        }
        return;
    case DemoCommand::Kind::Down:
        // The state is checked first, so a repeated "down" or "up" only reports.
        if (!forum.isListening()) {
            report("forum     is down already");
            return;
        }
        forum.setListening(false);
        report("forum     down: connections to " + forum.baseUrl() + " are refused");
        return;
    case DemoCommand::Kind::Up:
        if (forum.isListening()) {
            report("forum     is up already");
            return;
        }
        // setListening(true) throws std::runtime_error when the port cannot be bound again. The
        // error is caught so that the console keeps running.
        try {
            forum.setListening(true);
            report("forum     up again at " + forum.baseUrl());
        } catch (const std::runtime_error& failure) {
            complain(std::string("the forum cannot listen again: ") + failure.what());
        }
        return;
    case DemoCommand::Kind::Refuse:
        // A password nobody types: every later login of the account is refused.
        try {
            forum.setPassword(command->account, "\x01changed");
            report("forum     refuses the logins of " + command->account + " from now on");
        } catch (const std::invalid_argument&) {
            complain("the forum has no account " + command->account);
        }
        return;
    }
}
