/*
 * Turns SIGTERM and SIGINT into a Qt signal. The handler only writes the signal number as one byte
 * into a non-blocking pipe. A socket notifier on the pipe's read end lets the event loop read
 * those bytes and emit received. The pipe ends live in file-scope state, so two live instances
 * would share them.
 */
#include "service/StopSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <stdexcept>

namespace service {

namespace {

int s_pipe[2] = {-1, -1};

void writeSignalNumber(int signalNumber)
{
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    // A full pipe means a stop is already waiting to be read.
    [[maybe_unused]] const ssize_t written = ::write(s_pipe[1], &number, 1);
}

}  // namespace

StopSignals::StopSignals()
{
    if (::pipe2(s_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("cannot create the pipe for SIGTERM and SIGINT");
    struct sigaction action = {};
    action.sa_handler = writeSignalNumber;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    m_notifier = std::make_unique<QSocketNotifier>(s_pipe[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &StopSignals::readPipe);
}

// The default actions come back before the pipe is closed, so no handler writes to a closed or
// reused descriptor.
StopSignals::~StopSignals()
{
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    m_notifier.reset();
    ::close(s_pipe[0]);
    ::close(s_pipe[1]);
    s_pipe[0] = s_pipe[1] = -1;
}

void StopSignals::readPipe()
{
    unsigned char number = 0;
    // The loop reads until the non-blocking pipe is empty, so several queued stops are all
    // reported in one activation.
    while (::read(s_pipe[0], &number, 1) == 1)
        Q_EMIT received(number == SIGTERM ? QStringLiteral("SIGTERM") : QStringLiteral("SIGINT"));
}

}  // namespace service
