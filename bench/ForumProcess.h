#pragma once

#include "TestForum.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <string>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

// The test forum in a child process, so that neither its CPU time nor the
// memory of its request records count against the browsers measured here.
// Start it before any thread exists (before the Qt application).
class ForumProcess {
public:
    ForumProcess()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(fds[0]);
            testing_support::TestForum forum;
            const std::string url = forum.baseUrl() + "\n";
            if (write(fds[1], url.data(), url.size()) != static_cast<ssize_t>(url.size()))
                _exit(1);
            close(fds[1]);
            pause();
            _exit(0);
        }
        close(fds[1]);
        char buffer[256] = {};
        const ssize_t length = read(fds[0], buffer, sizeof buffer - 1);
        close(fds[0]);
        if (length > 1)
            m_baseUrl.assign(buffer, static_cast<size_t>(length) - 1);
    }

    ~ForumProcess()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

    bool running() const { return m_pid > 0 && !m_baseUrl.empty(); }
    // "http://127.0.0.1:<port>"
    const std::string& baseUrl() const { return m_baseUrl; }

private:
    pid_t m_pid = -1;
    std::string m_baseUrl;
};

// The main() of a benchmark program against the test forum: starts the
// forum process, hands its base address to the benchmarks, then runs them
// in a Qt application with the reporter given (the console's when null).
inline int runBenchmarksAgainstForum(int argc, char** argv, std::string& forumBaseUrl,
                                     benchmark::BenchmarkReporter* reporter = nullptr)
{
    const ForumProcess forum;
    if (!forum.running()) {
        std::fprintf(stderr, "the forum process did not start\n");
        return 1;
    }
    forumBaseUrl = forum.baseUrl();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
