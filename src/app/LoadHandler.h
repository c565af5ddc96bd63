#pragma once

#include <QPointF>
#include <QSizeF>

#include <functional>

namespace browser {
class WebBrowser;
}
namespace config {
struct Settings;
}

namespace app {

class Frmhome;

// Where the window's top-left corner goes, in twips, to centre a window of
// the given outer size on a screen of the given size. Computed in single
// precision, so a half twip can result; a screen smaller than the window
// gives negative values, which are used as they are.
QPointF centredPositionTwips(QSizeF screenTwips, QSizeF windowOuterTwips);

// Everything the start-up sequence works on.
struct LoadContext {
    Frmhome& window;
    browser::WebBrowser& forum;        // WebBrowser1
    browser::WebBrowser& advertising;  // WebBrowser2
    const config::Settings& settings;
    std::function<void()> startupCheck;  // starts the start-up check, which may end the program
};

// The start-up sequence, run before the window is first shown: centre the
// window on the whole primary screen, write the information panel, lock the
// login button, send both browsers to their first pages, make them silent,
// then start the start-up check. Has no failure handling of its own.
void runLoadHandler(const LoadContext& context);

}  // namespace app
