#pragma once

#include "platform/Settings.h"
#include "startup/CommandLine.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace startup {

// What the command line and the configuration file make of a start, before
// any window exists: either the task with the addresses to run with, or an
// exit status with what to print first.
struct StartOptions {
    enum class Task { Run, StorePassword, ForgetPassword, ShowStatus };

    std::optional<int> exitStatus;  // set: end now with this status
    QString standardOutput;         // printed before ending (help, version)
    QString standardError;          // printed before ending (the problem and the usage)
    Task task = Task::Run;
    platform::Sites sites;          // the sites to run with
    QString sitesOrigin;            // where each came from, for the log
    QString caFile;                 // certificates to trust besides the system's; empty: none
    platform::LogVerbosity verbosity = platform::LogVerbosity::Normal;
    QString passwordAccount;              // StorePassword / ForgetPassword: whose password
    std::optional<QString> loginAccount;  // window: log in with the stored password
    QStringList accounts;                 // service: the accounts to keep online
};

// Each address comes from the command line, else the configuration file, else
// the built-in value. A malformed address from either source, an unusable
// configuration file or an unknown option ends the start with ExitUsage;
// --help and --version end it with ExitNormal before the file is read;
// the service's --status is a task that needs no file either.
StartOptions readStartOptions(const QStringList& arguments, const QString& configurationFile,
                              const platform::Sites& builtIn, ProgramKind kind = ProgramKind::Window);

}  // namespace startup
