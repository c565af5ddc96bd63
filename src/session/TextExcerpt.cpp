#include "session/TextExcerpt.h"

#include "platform/PrintableText.h"

#include <algorithm>

namespace session {

QString excerptAround(const QString& text, const QString& word, int length)
{
    const QString line = text.simplified();
    const qsizetype found = word.isEmpty() ? -1 : line.indexOf(word.simplified(), 0, Qt::CaseInsensitive);
    // The word a little before the middle: what leads up to it tells most.
    const qsizetype start = found < 0 ? 0 : std::clamp<qsizetype>(found - length / 3, 0, std::max<qsizetype>(line.size() - length, 0));
    QString piece = line.mid(start, length);
    if (start > 0)
        piece.prepend(QStringLiteral("…"));
    if (start + length < line.size())
        piece.append(QStringLiteral("…"));
    return platform::printable(piece);
}

}  // namespace session
