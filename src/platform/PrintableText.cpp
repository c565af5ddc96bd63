#include "platform/PrintableText.h"

namespace platform {

QString printable(const QString& text)
{
    constexpr int MaxShown = 200;
    QString shown = text.left(MaxShown);
    for (QChar& character : shown) {
        if (!character.isPrint())
            character = QChar::ReplacementCharacter;
    }
    return text.size() > MaxShown ? shown + QStringLiteral("...") : shown;
}

}  // namespace platform
