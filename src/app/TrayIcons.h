#pragma once

#include "app/TrayLook.h"

#include <QIcon>

#include <array>

namespace app {

// The tray icon of each look. Online is the program's icon itself; the others
// are drawn from it at start: its green dot turns amber (working) or red with
// a white bar (needs you), and logged out is the whole icon in grey.
class TrayIcons {
public:
    explicit TrayIcons(const QIcon& onlineIcon);

    const QIcon& forLook(TrayLook look) const { return m_icons[static_cast<std::size_t>(look)]; }

private:
    std::array<QIcon, 4> m_icons;
};

}  // namespace app
