#include "platform/StopSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <stdexcept>

namespace platform {

namespace {

// The ways a user, a service manager or the end of a terminal or desktop
// session asks a program to stop.
constexpr int StopSignalNumbers[] = {SIGTERM, SIGINT, SIGHUP};

int s_pipe[2] = {-1, -1};

QString signalName(int signalNumber)
{
    switch (signalNumber) {
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGINT:
        return QStringLiteral("SIGINT");
    default:
        return QStringLiteral("SIGHUP");
    }
}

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
        throw std::runtime_error("cannot create the pipe for SIGTERM, SIGINT and SIGHUP");
    struct sigaction action = {};
    action.sa_handler = writeSignalNumber;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : StopSignalNumbers)
        ::sigaction(signalNumber, &action, nullptr);
    m_notifier = std::make_unique<QSocketNotifier>(s_pipe[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &StopSignals::readPipe);
}

StopSignals::~StopSignals()
{
    for (int signalNumber : StopSignalNumbers)
        ::signal(signalNumber, SIG_DFL);
    m_notifier.reset();
    ::close(s_pipe[0]);
    ::close(s_pipe[1]);
    s_pipe[0] = s_pipe[1] = -1;
}

void StopSignals::readPipe()
{
    unsigned char number = 0;
    while (::read(s_pipe[0], &number, 1) == 1)
        Q_EMIT received(signalName(number));
}

}  // namespace platform
