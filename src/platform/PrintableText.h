#pragma once

#include <QString>

namespace platform {

// Whether a character may stand in a log line or on a terminal as it is:
// not a control (C0, C1, NEL), not a line or paragraph separator, not a
// format character that reorders or hides text (bidi overrides, isolates
// and marks, U+061C), not a surrogate, private or unassigned. The zero-width
// joiner and non-joiner stay: they only join letters.
bool isPrintableCharacter(char32_t codePoint);

// Whether every character of the text is printable (a pair of surrogates is
// one character outside the basic plane; a lone surrogate is not printable).
bool isPrintableText(QStringView text);

// Text from outside (a page, an address, an option, a file, a keyring's
// message) as it may stand in one log line or be shown to the user: at
// most 200 characters, "..." after a cut, and every character that is not
// printable (see above) replaced by U+FFFD, so the text can neither rewrite
// the terminal nor start a line of its own.
QString printable(const QString& text);

// The start of outside text (a page's) on one line, as a log line or a
// finding quotes it: leading and trailing white space dropped, every run of
// white space (line breaks and separators included) one space, at most
// maxCharacters characters with "…" after a cut, the rest made printable.
// Reads no further into the text than it shows.
QString excerpt(QStringView text, int maxCharacters);

// The same, around the first occurrence of a word that matters (found in
// any letter case, a little before the middle), with "…" before it when the
// start is cut too; the start of the text when the word is empty or absent.
QString excerptAround(QStringView text, const QString& word, int maxCharacters);

}  // namespace platform
