/*
 * Walks text one code point at a time through nextCharacter, so a surrogate pair is judged and
 * copied as one character while a lone surrogate is judged alone and fails the category test.
 * isPrintableCharacter is the single test. isPrintableText stops at the first failure, printable
 * and excerpt put U+FFFD in place of each failure, and excerptAround only picks a starting point
 * and hands the rest to excerpt.
 */
#include "platform/PrintableText.h"

#include <algorithm>

namespace platform {

namespace {

// Both joiners are in the Other_Format category and would fail the switch below, so they are let
// through before it.
constexpr char32_t ZeroWidthNonJoiner = 0x200C;
constexpr char32_t ZeroWidthJoiner = 0x200D;
// The character at *index (a pair of surrogates is one; a lone surrogate
// stays itself) and moves *index past it.
char32_t nextCharacter(QStringView text, qsizetype* index)
{
    const QChar first = text[(*index)++];
    if (first.isHighSurrogate() && *index < text.size() && text[*index].isLowSurrogate())
        return QChar::surrogateToUcs4(first, text[(*index)++]);
    return first.unicode();
}

}  // namespace

bool isPrintableCharacter(char32_t codePoint)
{
    if (codePoint == ZeroWidthNonJoiner || codePoint == ZeroWidthJoiner)
        return true;
    // Values past U+10FFFF are no Unicode character, so they are refused before QChar::category is
    // asked about them.
    if (codePoint > QChar::LastValidCodePoint)
        return false;
    switch (QChar::category(codePoint)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    default:
        return true;
    }
}

bool isPrintableText(QStringView text)
{
    for (qsizetype index = 0; index < text.size();) {
        if (!isPrintableCharacter(nextCharacter(text, &index)))
            return false;
    }
    return true;
}

QString printable(const QString& text)
{
    // MaxShown counts characters, not UTF-16 units; reserving twice as many units covers 200
    // characters that are all surrogate pairs.
    constexpr int MaxShown = 200;
    QString shown;
    shown.reserve(std::min<qsizetype>(text.size(), 2 * MaxShown));
    qsizetype index = 0;
    for (int count = 0; index < text.size() && count < MaxShown; ++count) {
        const qsizetype start = index;
        if (isPrintableCharacter(nextCharacter(text, &index)))
            shown.append(QStringView(text).sliced(start, index - start));
        else
            shown.append(QChar::ReplacementCharacter);
    }
    // An index short of the end means the loop stopped at MaxShown with text left: 201 letters
    // give the first 200 and "...", while exactly 200 letters give no dots.
    return index < text.size() ? shown + QStringLiteral("...") : shown;
}

QString excerpt(QStringView text, int maxCharacters)
{
    QString shown;
    int count = 0;
    bool spaceBefore = false;
    for (qsizetype index = 0; index < text.size();) {
        const qsizetype start = index;
        const char32_t character = nextCharacter(text, &index);
        // White space is never copied. It only sets spaceBefore, and only once something was
        // shown, so leading space vanishes, trailing space is never emitted and each run becomes
        // at most one space.
        if (QChar::isSpace(character)) {
            spaceBefore = count > 0;
            continue;
        }
        // A pending space and the next character are counted together: with maxCharacters 5 and
        // "abcd e", the 'e' needs 4 + 2 = 6 > 5, so the result is "abcd…" with no dangling space.
        if (count + (spaceBefore ? 2 : 1) > maxCharacters)
            return shown + QStringLiteral("…");
        if (spaceBefore) {
            shown.append(QLatin1Char(' '));
            ++count;
            spaceBefore = false;
        }
        if (isPrintableCharacter(character))
            shown.append(text.sliced(start, index - start));
        else
            shown.append(QChar::ReplacementCharacter);
        ++count;
    }
    return shown;
}

QString excerptAround(QStringView text, const QString& word, int maxCharacters)
{
    // The word is searched in the simplified line, so its index is a position in the same text
    // that excerpt reads.
    const QString line = text.toString().simplified();
    const qsizetype found = word.isEmpty() ? -1 : line.indexOf(word.simplified(), 0, Qt::CaseInsensitive);
    // What leads up to the word tells most.
    const qsizetype start = found < 0 ? 0
                                      : std::clamp<qsizetype>(found - maxCharacters / 3, 0,
                                                              std::max<qsizetype>(line.size() - maxCharacters, 0));
    if (start == 0)
        return excerpt(line, maxCharacters);
    // The leading "…" uses one of the maxCharacters, so excerpt gets one fewer.
    return QStringLiteral("…") + excerpt(QStringView(line).sliced(start), maxCharacters - 1);
}

}  // namespace platform
