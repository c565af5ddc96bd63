/*
 * Shows the program's icon in the notification area and turns Qt's activation reasons into the
 * tray message codes passed to the handler set by onMouseMessage. While the icon is shown, a
 * one-second timer asks the tooltip source for fresh text; it starts only if setToolTip came
 * before add. The menu's check marks are asked of their entries just before the menu opens. notify
 * tries a desktop notification first and falls back to a balloon at the icon.
 */
#include "platform/QtTray.h"

#include "platform/DesktopNotification.h"
#include "platform/PlatformLog.h"

namespace platform {

namespace {

// The tooltip follows the status and the minutes shown in the window; a
// second is as often as either changes.
constexpr int ToolTipRefreshMilliseconds = 1000;
// How long the fallback balloon stays at the icon.
constexpr int MessageMilliseconds = 15000;

}  // namespace

QtTray::QtTray()
{
    // The icon is the connection's context, so the connection ends when the icon is destroyed.
    QObject::connect(&m_icon, &QSystemTrayIcon::activated, &m_icon,
                     [this](QSystemTrayIcon::ActivationReason reason) { report(reason); });
    m_toolTipRefresh.setInterval(ToolTipRefreshMilliseconds);
    QObject::connect(&m_toolTipRefresh, &QTimer::timeout, &m_icon, [this] { refreshToolTip(); });
    QObject::connect(&m_menu, &QMenu::aboutToShow, &m_menu, [this] { refreshChecks(); });
}

bool QtTray::isAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void QtTray::add(const TrayIconData& record)
{
    m_icon.setIcon(record.icon);
    // record.tipText() stands only until refreshToolTip below replaces it with the text from the
    // tooltip source, when one is set.
    m_icon.setToolTip(record.tipText());
    refreshToolTip();
    m_icon.show();
    // Without a tooltip source the timer would have nothing to ask, so it is started only when
    // setToolTip was called before add.
    if (m_toolTip)
        m_toolTipRefresh.start();
}

void QtTray::remove()
{
    m_toolTipRefresh.stop();
    m_icon.hide();
}

void QtTray::onMouseMessage(std::function<void(int message)> handler)
{
    m_handler = std::move(handler);
}

void QtTray::setToolTip(std::function<QString()> toolTip)
{
    m_toolTip = std::move(toolTip);
}

void QtTray::setMenu(std::vector<TrayMenuEntry> entries)
{
    // Clearing the menu deletes its old actions, so m_checks is cleared with it and holds no
    // pointers to them.
    m_menu.clear();
    m_checks.clear();
    for (TrayMenuEntry& entry : entries) {
        QAction* action = m_menu.addAction(entry.text);
        // The entry's own handler decides the mark; the menu only shows it.
        QObject::connect(action, &QAction::triggered, &m_menu, std::move(entry.chosen));
        // Only entries with a checked callback become checkable; the rest stay plain actions.
        if (entry.checked) {
            action->setCheckable(true);
            m_checks.emplace_back(action, std::move(entry.checked));
        }
    }
    // Sets the first marks now, since aboutToShow fires only when the menu opens.
    refreshChecks();
    m_icon.setContextMenu(&m_menu);
}

void QtTray::refreshChecks()
{
    for (const auto& [action, checked] : m_checks)
        action->setChecked(checked());
}

void QtTray::notify(const QString& title, const QString& text)
{
    // The lambda handles a failed send: with no icon shown there is nowhere to fall back, so it
    // only warns; otherwise the same title and text appear as a balloon at the icon.
    sendDesktopNotification(title, text, [this, title, text](const QString& reason) {
        if (!m_icon.isVisible()) {
            qCWarning(platformLog).noquote() << "the desktop notification could not be sent:" << reason
                                             << "- start a notification service on the session bus";
            return;
        }
        qCInfo(platformLog).noquote() << "the desktop notification could not be sent:" << reason
                                      << "- shown at the tray icon instead";
        m_icon.showMessage(title, text, QSystemTrayIcon::Warning, MessageMilliseconds);
    });
}

void QtTray::refreshToolTip()
{
    if (!m_toolTip)
        return;
    const QString text = m_toolTip();
    // Setting an unchanged tooltip would still redraw a tooltip that is open.
    if (text != m_icon.toolTip())
        m_icon.setToolTip(text);
}

void QtTray::report(QSystemTrayIcon::ActivationReason reason)
{
    // Qt reports a double-click as Trigger followed by DoubleClick; each
    // becomes the message of its own.
    int message = 0;
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        message = TrayLeftButtonUp;
        break;
    case QSystemTrayIcon::DoubleClick:
        message = TrayLeftDoubleClick;
        break;
    case QSystemTrayIcon::Context:
        message = TrayRightButtonUp;
        break;
    case QSystemTrayIcon::MiddleClick:
        message = TrayMiddleButtonUp;
        break;
    // Unknown produces no message, so the handler is never called with 0.
    case QSystemTrayIcon::Unknown:
        return;
    }
    // Nothing is reported until onMouseMessage has set a handler.
    if (m_handler)
        m_handler(message);
}

}  // namespace platform
