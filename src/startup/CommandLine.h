#pragma once

#include "platform/Expected.h"
#include "platform/LogOutput.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace startup {

// The two programs that read a command line: the window and the headless
// service. They share the site options and differ in how accounts are named.
enum class ProgramKind { Window, Service };

// What the command line asks for: --help, --version, a run (perhaps with
// --forum URL, --maker URL and --config FILE), a check of the forum against
// its profile, for the window storing or forgetting an account's password in
// the keyring, for the service --status.
struct CommandLine {
    enum class Request { Run, Check, Help, Version, StorePassword, ForgetPassword, Status };

    Request request = Request::Run;
    platform::LogVerbosity verbosity = platform::LogVerbosity::Normal;  // -q, -v
    std::optional<QString> forum;  // as given; the caller checks it
    std::optional<QString> maker;
    std::optional<QString> configurationFile;  // --config: read this file instead of the default one
    QString passwordAccount;               // StorePassword / ForgetPassword: whose password
    std::optional<QString> loginAccount;   // window: log this account in (or check it) with its stored password
    QStringList accounts;                  // service: every --account, in order, each once; one for Check
    // service: account -> the systemd credential that holds its password,
    // where one is named (--account NAME=CREDENTIAL, "NAME CREDENTIAL" lines)
    QHash<QString, QString> credentialNames;
    bool checkRefusal = false;             // Check: send one wrong login first (--check-refusal)
    QString helpText;  // usage and options, for --help
};

// A command line that cannot be followed: why, and the usage to print after it.
struct CommandLineMistake {
    QString problem;
    QString helpText;
};

// Reads the arguments; the first is the program as it was started.
platform::Expected<CommandLine, CommandLineMistake> readCommandLine(const QStringList& arguments,
                                                                    ProgramKind kind = ProgramKind::Window);

// "quellon-online" or "quellon-onlined".
QString programName(ProgramKind kind);

// "quellon-online 1.0.0", what --version prints.
QString versionLine(ProgramKind kind = ProgramKind::Window);

}  // namespace startup
