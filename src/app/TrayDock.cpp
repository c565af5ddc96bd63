#include "app/TrayDock.h"

#include "app/AppLog.h"
#include "app/StatusTexts.h"
#include "app/WindowTexts.h"
#include "platform/Tray.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace app {

namespace {

// The program and the arguments it was started with: the autostart entry
// starts it the same way at the next desktop login.
QStringList thisStart()
{
    QStringList command = QCoreApplication::arguments();
    if (command.isEmpty())
        return {QCoreApplication::applicationFilePath()};
    command.first() = QCoreApplication::applicationFilePath();
    return command;
}

}  // namespace

TrayDock::TrayDock(QWidget& window, platform::Tray& tray, Status status)
    : QObject(&window)
    , m_window(window)
    , m_tray(tray)
    , m_status(std::move(status))
    , m_icons(window.windowIcon())
    , m_autostart(thisStart())
    , m_look(statusLookOf(m_status.statusText()).look)
{
    m_window.installEventFilter(this);
    m_tray.onMouseMessage([this](int message) { mouseMessage(message); });
    m_tray.setToolTip([this] { return toolTip(); });
    // 退出 asks the window to close, so it goes through the exit confirmation.
    m_tray.setMenu({
        {texts::TrayMenuShowWindow, [this] { showWindow(); }},
        {texts::TrayMenuAutostart, [this] { toggleAutostart(); }, [this] { return m_autostart.exists(); }},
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
    showIcon();
    m_iconShown = true;
    m_window.hide();
}

void TrayDock::showIcon()
{
    m_tray.add(platform::TrayIconData::forWindow(m_window.winId(), m_icons.forLook(m_look), m_window.windowTitle()));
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
    m_noticeGiven = false;
    if (m_iconShown) {
        m_tray.remove();
        m_iconShown = false;
    }
}

void TrayDock::statusShown(const QString& status)
{
    const StatusLook shown = statusLookOf(status);
    const bool changed = shown.look != m_look;
    m_look = shown.look;
    if (changed && m_iconShown)
        showIcon();
    if (m_look == TrayLook::Online)
        m_noticeGiven = false;
    if (m_look == TrayLook::NeedsYou)
        notifyUnseen(shown);
}

// The window tells what it shows; only a window out of sight needs the desktop to say it.
void TrayDock::notifyUnseen(const StatusLook& shown)
{
    if (m_noticeGiven || (m_window.isVisible() && !m_window.isMinimized()))
        return;
    m_noticeGiven = true;
    const QString account = m_status.accountName();
    const QString what = account.isEmpty() ? shown.status : texts::NoticeAccount.arg(account, shown.status);
    const QString text = what + QLatin1Char('\n') + shown.whatToDo;
    qCInfo(appLog).noquote() << "the window is out of sight; the desktop is told:" << QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_tray.notify(m_window.windowTitle(), text);
}

void TrayDock::toggleAutostart()
{
    m_autostart.setEnabled(!m_autostart.exists());
}

QString TrayDock::toolTip() const
{
    QStringList lines{m_window.windowTitle()};
    if (!m_forumHost.isEmpty())
        lines.append(texts::ForumPrefix + m_forumHost);
    lines << m_status.statusText() << m_status.runTimeText();
    return lines.join(QLatin1Char('\n'));
}

}  // namespace app
