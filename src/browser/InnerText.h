#pragma once

#include <QString>

namespace browser {

class HtmlElement;

// The element's text as a browser renders it, without markup: nothing from
// head, script, style, noscript, template or hidden elements; a line break
// for <br> and around blocks (two around paragraphs), a tab between table
// cells and a line break between rows; runs of spaces and line breaks in the
// source collapsed to one space and dropped at the start and end of lines,
// except inside <pre>. Entities arrive decoded (&nbsp; is U+00A0, kept).
QString innerText(const HtmlElement& element);

}  // namespace browser
