#pragma once

#include <QApplication>

#include <memory>

namespace app {

// Creates the application on the desktop's display. Where there is none to
// open (none of DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM is set, or the
// one named cannot be opened) it prints one line on stderr and the program
// ends with ExitNoDisplay, where Qt itself would abort. argc must outlive the
// application.
std::unique_ptr<QApplication> openDisplay(int& argc, char** argv);

}  // namespace app
