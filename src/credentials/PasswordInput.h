#pragma once

#include "platform/Expected.h"

#include <QString>

namespace credentials {

// A password as --store-password received it, or why there is none, for the user.
using GivenPassword = platform::Expected<QString, QString>;

// The longest password taken; anything longer is a mistake (a file piped in
// by accident), not a password.
constexpr int MaxPasswordBytes = 4096;

// Reads one password from the file descriptor `input` (standard input).
// From a terminal: `prompt` is written to `promptOutput` (standard error)
// and the typed line is read with the echo switched off, which is switched
// back on however the read ends (a signal included). From anything else:
// one line, without its line end. An empty line, a line longer than
// MaxPasswordBytes and text that is not UTF-8 are refused.
GivenPassword readPassword(int input, int promptOutput, const QString& prompt);

}  // namespace credentials
