#pragma once

#include <QRect>
#include <QtNumeric>

namespace app {

// Design values are in twips, 1/1440 inch. At 96 dots per inch a logical
// pixel is 15 twips; Qt's own scaling then maps logical to device pixels.
inline constexpr int TwipsPerPixel = 15;

constexpr int twipsToPixels(double twips)
{
    return qRound(twips / TwipsPerPixel);
}

// A control's place in its container, from its design values in twips.
constexpr QRect rectFromTwips(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

}  // namespace app
