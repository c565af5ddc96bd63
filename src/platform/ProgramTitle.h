#pragma once

#include <QString>

namespace platform {

// The program's title: the window's caption, the tray icon's tip and the
// title of the box that reports an unexpected error.
inline const QString ProgramTitle = QStringLiteral("【Quellon挂机】");

}  // namespace platform
