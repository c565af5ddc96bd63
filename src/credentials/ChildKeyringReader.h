#pragma once

#include "credentials/KeychainPasswordStore.h"
#include "credentials/PasswordStore.h"

#include <chrono>

namespace credentials {

// Reads a password from the keyring in a short-lived child process: a new
// run of this program's own binary (/proc/self/exe) in its keyring-reader
// mode. The keyring's libraries (GLib, GIO's D-Bus, libsecret) and their
// threads are started there and end with it, so a program that runs for days
// never holds them. The account and forum go to the child as two arguments
// of their own (not secret, no shell); the answer, password included, comes
// back through a pipe, never through the command line, the environment or a
// file, and every buffer here that held it is overwritten.
class ChildKeyringReader final : public PasswordReader {
public:
    // The child waits for the keyring as KeychainPasswordStore does; it is
    // killed when it has not answered a few seconds after that.
    static constexpr std::chrono::milliseconds DefaultWaitLimit =
        KeychainPasswordStore::DefaultAnswerLimit + std::chrono::seconds(5);

    // forumSite: as for KeychainPasswordStore.
    explicit ChildKeyringReader(const QString& forumSite, std::chrono::milliseconds waitLimit = DefaultWaitLimit);

    StoredPassword read(const QString& account) override;

private:
    QString m_forumSite;
    std::chrono::milliseconds m_waitLimit;
};

// The child's side. A run whose first argument is this one is a keyring
// reader: the program calls runKeyringReader() before anything else, which
// reads the password of the account on the forum its two further arguments
// name, writes the answer to the pipe its parent handed over as descriptor
// 3 (never to standard output: the password is never shown on a terminal)
// and returns the exit status; without that pipe it only logs why it stops.
inline constexpr char KeyringReaderArgument[] = "--keyring-reader-for-parent";
bool isKeyringReaderRun(int argc, char** argv);
int runKeyringReader(int argc, char** argv);

}  // namespace credentials
