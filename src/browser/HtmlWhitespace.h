#pragma once

#include <QChar>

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

}  // namespace browser
