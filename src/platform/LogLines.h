#pragma once

namespace platform {

// One line per event on stderr, with the time it happened and the category
// that logged it; QT_LOGGING_RULES raises or silences categories and
// QT_MESSAGE_PATTERN replaces the format. Both programs log this way.
void useLogLinePattern();

}  // namespace platform
