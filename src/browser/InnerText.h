#pragma once

#include <QString>

namespace browser {

class HtmlElement;

// The element's text as a browser renders it, without markup, laid out by
// TextLayout (TextLayout.h says how). Entities arrive decoded (&nbsp; is
// U+00A0, kept).
QString innerText(const HtmlElement& element);

}  // namespace browser
