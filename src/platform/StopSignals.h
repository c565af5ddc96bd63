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

}  // namespace platform
