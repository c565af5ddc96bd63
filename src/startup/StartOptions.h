#pragma once

#include "config/Settings.h"
#include "startup/CommandLine.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace startup {

// What the command line and the configuration file make of a start, before
// any window exists: either the task with the addresses and the forum's
// profile to run with, or an exit status with what to print first.
struct StartOptions {
    // Check: check the forum against its profile, print the findings and end.
    enum class Task { Run, Check, StorePassword, ForgetPassword, ShowStatus };

    std::optional<int> exitStatus;  // set: end now with this status
    QString standardOutput;         // printed before ending (help, version)
    QString standardError;          // printed before ending (the problem; the usage after a mistaken option)
    Task task = Task::Run;
    config::Sites sites;          // the sites to run with
    QString sitesOrigin;            // where each came from, for the log
    QString caFile;                 // certificates to trust besides the system's; empty: none
    platform::LogVerbosity verbosity = platform::LogVerbosity::Normal;
    config::ForumProfile profile; // what the forum's pages say
    QString passwordAccount;              // StorePassword / ForgetPassword: whose password
    std::optional<QString> loginAccount;  // window: log in (or check) with the stored password
    QStringList accounts;                 // service: the accounts to keep online (one for Check)
    QHash<QString, QString> credentialNames;  // service: account -> its credential, where one is named
    bool checkRefusal = false;            // Check: send one wrong login first (--check-refusal)
};

// Each address comes from the command line, else the configuration file, else
// the built-in value; the profile from the file, else its defaults. The file
// is configurationFile unless --config names another. A malformed address
// from either source, an unusable configuration file or profile value, or an
// unknown option ends the start with ExitUsage; --help and --version end it
// with ExitNormal before the file is read; the service's --status is a task
// that needs no file either. A run or a check logs once which profile keys
// differ from their defaults.
StartOptions readStartOptions(const QStringList& arguments, const QString& configurationFile,
                              const config::Sites& builtIn, ProgramKind kind = ProgramKind::Window);

}  // namespace startup
