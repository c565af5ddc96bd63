#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>

namespace credentials {

// Overwrites a password's characters before the text is let go, so the
// freed memory does not keep it. Text shared with another holder (a text
// box, say) is only let go: that holder still needs it.
void wipe(QString& text);
void wipe(QByteArray& bytes);
void wipe(char* bytes, std::size_t size);

}  // namespace credentials
