#pragma once

#include "platform/TrayIconData.h"

#include <QString>

#include <functional>
#include <vector>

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

// One entry of the icon's right-click menu. An entry with `checked` carries a
// check mark, read again each time the menu opens.
struct TrayMenuEntry {
    QString text;
    std::function<void()> chosen;
    std::function<bool()> checked = {};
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

    // The icon's tooltip replaces the record's tip with what toolTip returns,
    // read again while the icon is shown so that it stays current.
    virtual void setToolTip(std::function<QString()> toolTip) = 0;

    // The entries of the icon's right-click menu, in order.
    virtual void setMenu(std::vector<TrayMenuEntry> entries) = 0;

    // A desktop notification: through the desktop's notification service,
    // else, while the icon is shown, as a message that pops up at it.
    virtual void notify(const QString& title, const QString& text) = 0;
};

}  // namespace platform
