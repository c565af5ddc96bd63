#include "app/SingleInstance.h"

#include "app/AppLog.h"
#include "platform/TrustedFolder.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <utility>

namespace app {

namespace {

const QByteArray ShowRequest = QByteArrayLiteral("show\n");
const QByteArray ShownAnswer = QByteArrayLiteral("shown\n");
// Both messages are one short line; a peer that sends more is not a copy of
// this program.
constexpr qint64 MaxLineBytes = 16;
// Connections served at once; the others wait, MaxPendingConnections of them
// in the local server and the rest in the system's backlog, where they use
// none of this process's file descriptors. A flood of connections from the
// user's own processes thus cannot use them all up.
constexpr int MaxOpenConnections = 64;
constexpr int MaxPendingConnections = 8;
// Between two attempts to reach a copy that holds the lock but is not yet listening.
constexpr int RetryMilliseconds = 100;

// Reads one line of at most MaxLineBytes before the deadline; empty when none came.
QByteArray readLine(QLocalSocket& socket, const QDeadlineTimer& deadline)
{
    while (!socket.canReadLine()) {
        if (socket.bytesAvailable() > MaxLineBytes || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return {};
    }
    return socket.readLine(MaxLineBytes + 1);
}

}  // namespace

SingleInstance::SingleInstance(const QString& directory, HandoverPatience patience)
    : m_directory(directory)
    , m_socketPath(directory + QStringLiteral("/quellon-online.socket"))
    , m_patience(patience)
    , m_lock(directory + QStringLiteral("/quellon-online.lock"))
{
    // The lock is held for days: only a dead owner makes it stale, never its age.
    m_lock.setStaleLockTime(0);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    m_server.setMaxPendingConnections(MaxPendingConnections);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    m_listenCheck.setInterval(m_patience.listenCheckMilliseconds);
    connect(&m_listenCheck, &QTimer::timeout, this, &SingleInstance::checkListening);
}

QString SingleInstance::userRuntimeDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

namespace {

// Between two tries, the event loop runs instead of the thread sleeping.
void waitBeforeTheNextTry()
{
    QEventLoop loop;
    QTimer::singleShot(RetryMilliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

SingleInstance::Claim SingleInstance::claim()
{
    // A socket or lock in a folder another user can change could be theirs:
    // their answer would end this start, their link redirect the lock.
    if (const auto folder = platform::openPrivateRuntimeFolder(m_directory, platform::RuntimeFolderUse::Create);
        !folder) {
        qCWarning(appLog).noquote() << QStringLiteral("no check for another copy: %1 - starting without it (set "
                                                      "XDG_RUNTIME_DIR to a folder of your own, mode 0700)")
                                           .arg(folder.error().reason);
        return Claim::First;
    }
    // A copy that answers is running, whatever the lock says.
    if (askRunningCopyToShow(QDeadlineTimer(0)))
        return Claim::HandedOver;
    if (m_lock.tryLock(0)) {
        listen();
        return Claim::First;
    }
    if (m_lock.error() != QLockFile::LockFailedError) {
        qCWarning(appLog) << "cannot create the one-copy lock in" << m_directory
                          << "- starting without the check for another copy";
        listen();
        return Claim::First;
    }
    // Another copy holds the lock: it may be starting and not listen yet.
    const QDeadlineTimer listenDeadline(m_patience.listenMilliseconds);
    do {
        if (askRunningCopyToShow(listenDeadline))
            return Claim::HandedOver;
        waitBeforeTheNextTry();
    } while (!listenDeadline.hasExpired());
    return Claim::OtherCopyNotAnswering;
}

bool SingleInstance::askRunningCopyToShow(const QDeadlineTimer& connectDeadline)
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(int(connectDeadline.remainingTime())))
        return false;
    socket.write(ShowRequest);
    const QDeadlineTimer answerDeadline(m_patience.answerMilliseconds);
    if (!socket.waitForBytesWritten(int(answerDeadline.remainingTime())))
        return false;
    return readLine(socket, answerDeadline) == ShownAnswer;
}

void SingleInstance::listen()
{
    m_listenCheck.start();
    // A socket file left by a killed copy would refuse the address.
    QLocalServer::removeServer(m_socketPath);
    if (m_server.listen(m_socketPath)) {
        if (std::exchange(m_notListening, false))
            qCInfo(appLog) << "listening again on" << m_socketPath;
        return;
    }
    if (!std::exchange(m_notListening, true))
        qCWarning(appLog) << "cannot listen on" << m_socketPath << ":" << m_server.errorString()
                          << "- a later start will not find this copy until it can; trying again every"
                          << m_patience.listenCheckMilliseconds << "ms";
}

void SingleInstance::checkListening()
{
    if (m_server.isListening())
        return;
    if (!std::exchange(m_notListening, true))
        qCWarning(appLog) << "stopped listening on" << m_socketPath << ":" << m_server.errorString()
                          << "(out of file descriptors?) - trying again every" << m_patience.listenCheckMilliseconds
                          << "ms";
    listen();
}

void SingleInstance::accept()
{
    while (m_openConnections < MaxOpenConnections) {
        QLocalSocket* socket = m_server.nextPendingConnection();
        if (!socket)
            return;
        ++m_openConnections;
        // Owned here, not by the server, so that its end is counted only while this object lives.
        socket->setParent(this);
        connect(socket, &QObject::destroyed, this, [this] {
            --m_openConnections;
            accept();
        });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { answer(socket); });
        QTimer::singleShot(m_patience.silentMilliseconds, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
    }
}

void SingleInstance::answer(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > MaxLineBytes) {
            qCWarning(appLog) << "a local connection sent more than one short line; it is closed";
            socket->abort();
        }
        return;
    }
    if (socket->readLine(MaxLineBytes + 1) != ShowRequest) {
        qCWarning(appLog) << "a local connection sent an unknown request; it is closed";
        socket->abort();
        return;
    }
    qCInfo(appLog) << "another copy was started: showing the window";
    Q_EMIT showRequested();
    socket->write(ShownAnswer);
    socket->disconnectFromServer();
}

}  // namespace app
