#pragma once

#include "platform/TrayIconData.h"

#include <functional>

namespace platform {

// The mouse messages a tray icon reports, with the numbers the notification
// area gives them. Only the left double-click restores the window.
enum TrayMouseMessage : int {
    TrayMouseMove = 512,
    TrayLeftButtonUp = 514,
    TrayLeftDoubleClick = 515,
    TrayRightButtonUp = 517,
    TrayMiddleButtonUp = 520,
};

// The notification area: one icon standing for the hidden window.
class Tray {
public:
    virtual ~Tray() = default;

    // False where the desktop has no notification area: an icon added there
    // would never be seen.
    virtual bool isAvailable() const = 0;

    // Shows the icon the record describes; adding it again replaces it.
    virtual void add(const TrayIconData& record) = 0;

    // Removes the icon; nothing happens when none is shown.
    virtual void remove() = 0;

    // The handler that receives every mouse message of the icon.
    virtual void onMouseMessage(std::function<void(int message)> handler) = 0;
};

}  // namespace platform
