#include "app/TrayDock.h"

#include "platform/Tray.h"

#include <QEvent>
#include <QWidget>

namespace app {

TrayDock::TrayDock(QWidget& window, platform::Tray& tray)
    : QObject(&window)
    , m_window(window)
    , m_tray(tray)
{
    m_window.installEventFilter(this);
    m_tray.onMouseMessage([this](int message) { mouseMessage(message); });
}

bool TrayDock::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_window && event->type() == QEvent::WindowStateChange)
        windowStateChanged();
    return QObject::eventFilter(watched, event);
}

void TrayDock::windowStateChanged()
{
    const Qt::WindowStates state = m_window.windowState();
    if (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        m_window.setWindowState(state & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        return;
    }
    // A window that is already hidden (in the tray, or not shown yet) has
    // nothing to hide.
    if (!(state & Qt::WindowMinimized) || !m_window.isVisible())
        return;
    // Without a notification area a hidden window could never be brought
    // back: it stays minimised with its taskbar entry.
    if (!m_tray.isAvailable())
        return;
    m_tray.add(platform::TrayIconData::forWindow(m_window.winId(), m_window.windowIcon(), m_window.windowTitle()));
    m_window.hide();
}

void TrayDock::mouseMessage(int message)
{
    if (message != platform::TrayLeftDoubleClick)
        return;
    m_window.setWindowState(m_window.windowState() & ~Qt::WindowMinimized);
    m_window.show();
    m_tray.remove();
}

}  // namespace app
