#pragma once

#include <QString>

namespace platform {
class Platform;
}

namespace app {

// Opens the maker's home page in the user's web browser, for a click on a
// maker line. When no browser starts (no URL handler on the desktop), the
// log and a box say so and give the address to open by hand; the program
// goes on either way.
void openMakerHomeLink(platform::Platform& platform, const QString& url);

}  // namespace app
