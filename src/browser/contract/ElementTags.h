#pragma once

#include "browser/contract/WebBrowser.h"

#include <QLatin1String>

// The tag names the session and --check look for, and one way to test them.
namespace browser {

inline constexpr QLatin1String InputTag("INPUT");
inline constexpr QLatin1String ButtonTag("BUTTON");

// Whether the element has this tag, in whatever case the page wrote it.
inline bool hasTag(const Element& element, QLatin1String tag)
{
    return element.tagName().compare(tag, Qt::CaseInsensitive) == 0;
}

}  // namespace browser
