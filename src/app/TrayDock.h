#pragma once

#include <QObject>

class QWidget;

namespace platform {
class Tray;
}

namespace app {

// Turns minimising the window into an icon in the notification area and
// brings the window back on a left double-click of that icon. Any other
// state than minimised is the normal one: a maximised state is taken back,
// the window's fixed size does the rest.
class TrayDock final : public QObject {
    Q_OBJECT
public:
    // The window's title and icon become the tray icon's tip and image.
    TrayDock(QWidget& window, platform::Tray& tray);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void windowStateChanged();
    void mouseMessage(int message);

    QWidget& m_window;
    platform::Tray& m_tray;
};

}  // namespace app
