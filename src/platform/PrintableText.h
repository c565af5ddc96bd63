#pragma once

#include <QString>

namespace platform {

// Text from outside (an option, a file, a keyring's message) as it may be
// shown to the user: at most 200 characters, "..." after a cut, and every
// control character, which could rewrite the terminal, replaced by U+FFFD.
QString printable(const QString& text);

}  // namespace platform
