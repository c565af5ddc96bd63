#include "TestCertificate.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace testing_support {

namespace {

// Runs a program with fixed arguments, without a shell; its output is dropped.
bool run(std::vector<std::string> arguments)
{
    // The strings live on in arguments, and their data() gives the writable char pointers that
    // posix_spawnp takes; argv must end with a null pointer.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // Succeeds only when the spawn works, waitpid returns this child, and the child exits normally
    // with status 0. A missing program or a child killed by a signal gives false.
    return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

TestCertificate::TestCertificate()
{
    std::string directory = "/tmp/quellon-certificate-XXXXXX";
    // mkdtemp overwrites the trailing X's in place, so afterwards the buffer of directory holds
    // the path it created.
    if (!mkdtemp(directory.data()))
        throw std::runtime_error("cannot make a directory for the test certificate");
    m_directory = directory;
    m_files = {directory + "/certificate.pem", directory + "/key.pem"};
    // An elliptic-curve key: made in milliseconds, where RSA takes a while.
    if (!run({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
              "-keyout", m_files.keyPath, "-out", m_files.certificatePath, "-days", "2", "-subj", "/CN=127.0.0.1",
              "-addext", "subjectAltName=IP:127.0.0.1"}))
        throw std::runtime_error("openssl could not make the test certificate (run scripts/deps.sh)");
}

TestCertificate::~TestCertificate()
{
    std::remove(m_files.certificatePath.c_str());
    std::remove(m_files.keyPath.c_str());
    rmdir(m_directory.c_str());
}

}  // namespace testing_support
