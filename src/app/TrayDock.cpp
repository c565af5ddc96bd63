#include "app/TrayDock.h"

#include "app/AppLog.h"
#include "app/WindowTexts.h"
#include "platform/Tray.h"

#include <QEvent>
#include <QWidget>

namespace app {

TrayDock::TrayDock(QWidget& window, platform::Tray& tray, Status status)
    : QObject(&window)
    , m_window(window)
    , m_tray(tray)
    , m_status(std::move(status))
{
    m_window.installEventFilter(this);
    m_tray.onMouseMessage([this](int message) { mouseMessage(message); });
    m_tray.setToolTip([this] { return toolTip(); });
    // 退出 asks the window to close, so it goes through the exit confirmation.
    m_tray.setMenu({
        {texts::TrayMenuShowWindow, [this] { showWindow(); }},
        {texts::TrayMenuExit, [this] { m_window.close(); }},
    });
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
    m_iconShown = true;
    m_window.hide();
}

void TrayDock::mouseMessage(int message)
{
    if (message == platform::TrayLeftDoubleClick)
        showWindow();
}

void TrayDock::showWindow()
{
    m_window.setWindowState(m_window.windowState() & ~Qt::WindowMinimized);
    m_window.show();
    m_window.raise();
    m_window.activateWindow();
    if (m_iconShown) {
        m_tray.remove();
        m_iconShown = false;
    }
}

void TrayDock::notifyLoginLost(const QString& text)
{
    if (!m_iconShown) {
        qCInfo(appLog) << "login lost:" << text << "- the window shows it, no tray message";
        return;
    }
    qCInfo(appLog) << "login lost:" << text << "- told at the tray icon";
    m_tray.showMessage(m_window.windowTitle(), text);
}

QString TrayDock::toolTip() const
{
    return m_window.windowTitle() + QLatin1Char('\n') + m_status.statusText() + QLatin1Char('\n')
           + m_status.runTimeText();
}

}  // namespace app
