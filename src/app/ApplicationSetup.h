#pragma once

class QApplication;

namespace app {

// What the application needs before the window exists: its name and
// version, Qt's own Chinese texts for the standard buttons (确定, 取消), and
// an end that only the exit confirmation decides. Without the last, Qt ends
// the program when the last visible window closes, and a message box
// answered while the window is in the tray is such a window.
void configureApplication(QApplication& application);

}  // namespace app
