#include "platform/CorePlatform.h"

#include "platform/PlatformLog.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace platform {

CorePlatform::CorePlatform()
{
    m_clock.start();
}

int CorePlatform::messageBox(const QString& text, const QString& title, MessageButtons)
{
    qCWarning(platformLog).noquote() << title + QStringLiteral(": ") + text;
    return MessageBoxOk;
}

void CorePlatform::sleep(int milliseconds)
{
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

// Without a desktop there is no browser to start; the caller says so.
bool CorePlatform::openInSystemBrowser(const QString&)
{
    return false;
}

void CorePlatform::endNow(int status)
{
    std::fflush(nullptr);
    std::_Exit(status);
}

void CorePlatform::processEvents(int maxWaitMilliseconds)
{
    if (maxWaitMilliseconds <= 0) {
        QCoreApplication::processEvents();
        return;
    }
    // The single-shot timer wakes the wait up when nothing else arrives.
    QTimer wakeUp;
    wakeUp.setSingleShot(true);
    wakeUp.start(maxWaitMilliseconds);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

double CorePlatform::nowSeconds()
{
    return static_cast<double>(m_clock.nsecsElapsed()) / 1e9;
}

}  // namespace platform
