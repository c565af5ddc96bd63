#pragma once

#include <QChar>
#include <QLatin1String>
#include <QStringView>

namespace browser {

// ASCII whitespace as HTML defines it: space, tab, line feed, form feed and
// carriage return (not the vertical tab, unlike isspace).
constexpr bool isHtmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

constexpr bool isHtmlSpace(QChar c)
{
    return c.unicode() < 0x80 && isHtmlSpace(char(c.unicode()));
}

// Elements whose content loses a line break right after their start tag, as
// in browsers.
inline bool dropsLeadingNewline(QStringView localName)
{
    return localName == QLatin1String("pre") || localName == QLatin1String("textarea")
        || localName == QLatin1String("listing");
}

}  // namespace browser
