// Stands in for systemd's notification socket: binds a datagram socket at
// the given path and writes every message it receives as one line to
// standard output, until SIGTERM or SIGINT.
// Usage: notify-listener SOCKET_PATH
#include <csignal>
#include <cstdio>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void stop(int)
{
    g_stop = 1;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: notify-listener SOCKET_PATH\n");
        return 2;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::strlen(argv[1]) >= sizeof(address.sun_path)) {
        std::fprintf(stderr, "notify-listener: the path is too long\n");
        return 2;
    }
    std::strcpy(address.sun_path, argv[1]);
    const int listening = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ::unlink(argv[1]);
    if (listening < 0 || ::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        std::perror("notify-listener");
        return 1;
    }
    struct sigaction action {};
    action.sa_handler = stop;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    char message[4096];
    while (!g_stop) {
        const ssize_t got = ::recv(listening, message, sizeof(message) - 1, 0);
        if (got < 0)
            continue;
        message[got] = '\0';
        for (char* c = message; *c; ++c) {
            if (*c == '\n')
                *c = ' ';
        }
        std::printf("%s\n", message);
        std::fflush(stdout);
    }
    ::unlink(argv[1]);
    return 0;
}
