#pragma once

#include <QString>

namespace service {

// Every account runs on a thread of its own, so the lines the engine and the
// session log there are tagged with the account's name ("[alice] login
// accepted …"); lines from elsewhere stay as they are.
//
// Installs the message handler that writes the tagged lines to stderr in
// the message pattern (QT_MESSAGE_PATTERN and QT_LOGGING_RULES still work).
void installAccountTaggedLogging();

// Tags the lines logged on the calling thread from now on; "" removes the tag.
void tagThisThreadsLogLines(const QString& account);

}  // namespace service
