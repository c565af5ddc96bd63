#pragma once

#include "BenchApplication.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTcpServer>

#include <csignal>
#include <stdexcept>
#include <tuple>
#include <utility>

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace bench {

// The demo forum and maker site (the built demo-forum program) in a child
// process that ends with us, so that none of their CPU time or memory counts
// against the process measured. Counts the member requests ("reload" lines)
// the forum reports.
class DemoForumProcess {
public:
    explicit DemoForumProcess(const QString& program, const QStringList& extraArguments = {})
    {
        std::tie(m_forumPort, m_makerPort) = twoFreeLoopbackPorts();
        m_process.setProgram(program);
        m_process.setArguments(QStringList{QStringLiteral("--forum-port"), QString::number(m_forumPort),
                                           QStringLiteral("--maker-port"), QString::number(m_makerPort)}
                               + extraArguments);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setChildProcessModifier([] {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            // The forum writes a line per request while it answers: when the
            // event loop that reads them lags (thousands of accounts), a
            // full pipe would stop its answers too. A megabyte holds minutes
            // of 10,000 accounts' reloads.
            fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 1 << 20);
        });
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] { readLines(); });
        m_process.start();
        runEventsUntil([this] { return m_ready || m_process.state() == QProcess::NotRunning; });
        if (!m_ready)
            throw std::runtime_error("the demo forum did not start");
    }

    ~DemoForumProcess()
    {
        m_process.terminate();
        m_process.waitForFinished(5000);
    }

    DemoForumProcess(const DemoForumProcess&) = delete;
    DemoForumProcess& operator=(const DemoForumProcess&) = delete;

    QString forumHost() const { return QStringLiteral("127.0.0.1:%1").arg(m_forumPort); }
    QString makerHost() const { return QStringLiteral("127.0.0.1:%1").arg(m_makerPort); }
    // The board index: the page every keep-alive reloads.
    QString indexPage() const { return QStringLiteral("http://%1/index.php").arg(forumHost()); }
    qint64 pid() const { return m_process.processId(); }
    // Requests of logged-in members, keep-alive reloads among them.
    int memberRequestsSeen() const { return m_memberRequests; }
    // One command on the forum's standard input ("drop", "down", "up").
    void command(const QByteArray& line) { m_process.write(line + '\n'); }

private:
    // Two distinct free loopback ports: both probes stay open until both are
    // known, so the system cannot hand out the same port twice.
    static std::pair<quint16, quint16> twoFreeLoopbackPorts()
    {
        QTcpServer first;
        QTcpServer second;
        if (!first.listen(QHostAddress::LocalHost, 0) || !second.listen(QHostAddress::LocalHost, 0))
            throw std::runtime_error("no free loopback port");
        return {first.serverPort(), second.serverPort()};
    }

    void readLines()
    {
        while (m_process.canReadLine()) {
            const QByteArray line = m_process.readLine();
            m_ready = m_ready || line.startsWith("demo forum ");
            if (line.startsWith("reload "))
                ++m_memberRequests;
        }
    }

    quint16 m_forumPort = 0;
    quint16 m_makerPort = 0;
    QProcess m_process;
    bool m_ready = false;
    int m_memberRequests = 0;
};

}  // namespace bench
