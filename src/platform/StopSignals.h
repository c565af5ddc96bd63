#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <memory>

namespace platform {

// SIGTERM, SIGINT and SIGHUP as a Qt signal on the thread that made the object. The
// operating system's handler only writes the signal's number into a pipe;
// everything else happens in the event loop.
class StopSignals : public QObject {
    Q_OBJECT

public:
    StopSignals();
    ~StopSignals() override;
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

Q_SIGNALS:
    void received(const QString& signalName);

private:
    void readPipe();

    std::unique_ptr<QSocketNotifier> m_notifier;
};

// Blocks the calling thread for the given time, or less when a stop signal
// arrives meanwhile (while a StopSignals exists): a program asked to stop
// does not first sit out a page's settling wait before it logs out. The
// signal itself is still reported by StopSignals once the event loop runs.
void sleepUnlessStopSignalled(int milliseconds);

}  // namespace platform
