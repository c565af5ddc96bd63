#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace app {

// What the command line asks for: --help, --version, or a run, perhaps with
// --forum URL and --maker URL.
struct CommandLine {
    enum class Request { Run, Help, Version, Invalid };

    Request request = Request::Run;
    std::optional<QString> forum;  // as given; the caller checks it
    std::optional<QString> maker;
    QString problem;   // why the command line is Invalid
    QString helpText;  // usage and options, for --help and after a problem
};

// Reads the arguments; the first is the program as it was started.
CommandLine readCommandLine(const QStringList& arguments);

// "quellon-online 1.0.0", what --version prints.
QString versionLine();

}  // namespace app
