#include "app/AfterFirstPaint.h"

#include "app/AppLog.h"

#include <QEvent>
#include <QWidget>

namespace app {

AfterFirstPaint::AfterFirstPaint(QWidget& window, std::function<void()> task, std::chrono::milliseconds limit)
    : m_window(window)
    , m_task(std::move(task))
{
    m_window.installEventFilter(this);
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, [this] {
        qCInfo(appLog) << "the window was not painted within" << m_limit.interval()
                       << "ms (not on the screen?): the forum's pages are handled without waiting for it";
        runTaskFromTheEventLoop();
    });
    m_limit.start(limit);
}

// The window's own paint comes first in a repaint, its controls' next, and
// the whole goes to the display once all are painted: the task is queued
// behind that.
bool AfterFirstPaint::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_window && event->type() == QEvent::Paint)
        runTaskFromTheEventLoop();
    return false;
}

void AfterFirstPaint::runTaskFromTheEventLoop()
{
    if (!m_task)
        return;
    m_window.removeEventFilter(this);
    m_limit.stop();
    QMetaObject::invokeMethod(this, std::exchange(m_task, {}), Qt::QueuedConnection);
}

}  // namespace app
