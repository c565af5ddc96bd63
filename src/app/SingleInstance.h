#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QTimer>

class QDeadlineTimer;
class QLocalSocket;

namespace app {

// How long a later copy waits for the running one: to listen (it may be just
// starting) and to answer (its thread may be held by a wait of the session for
// a few seconds).
struct HandoverPatience {
    int listenMilliseconds = 5000;
    int answerMilliseconds = 15000;
    // How long the running copy keeps a connection that has not said what it
    // wants: longer than the session's 3 s waits, which hold its thread.
    int silentMilliseconds = 5000;
    // How often the running copy checks that it still listens: the local
    // server stops for good, without a signal, when an accept fails (out of
    // file descriptors), and is started again.
    int listenCheckMilliseconds = 1000;
};

// One copy of the program per user. The first copy holds a lock file and
// listens on a local socket, both in the user's runtime directory; a later
// copy asks it over the socket to show its window and ends. The lock decides
// between copies started at the same moment; a lock left by a killed copy is
// recognised by its dead process and taken over. The folder must be the
// user's own and private (platform/TrustedFolder.h); in any other the copy
// starts without the check.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        First,                 // this copy runs; requests from later copies arrive as showRequested
        HandedOver,            // a running copy has shown its window; this one ends
        OtherCopyNotAnswering  // a running copy holds the lock but gave no answer in time
    };

    // directory holds the lock and the socket.
    explicit SingleInstance(const QString& directory, HandoverPatience patience = {});

    // $XDG_RUNTIME_DIR, or Qt's private fallback when it is unset.
    static QString userRuntimeDirectory();

    Claim claim();

Q_SIGNALS:
    // A later copy asked for the window.
    void showRequested();

private:
    bool askRunningCopyToShow(const QDeadlineTimer& connectDeadline);
    void listen();
    void checkListening();
    void accept();
    void answer(QLocalSocket* socket);

    const QString m_directory;
    const QString m_socketPath;
    const HandoverPatience m_patience;
    QLockFile m_lock;
    QLocalServer m_server;
    QTimer m_listenCheck;
    bool m_notListening = false;  // listening was lost or refused, and said so once
    int m_openConnections = 0;
};

}  // namespace app
