#include "platform/QtPlatform.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <cstdlib>

namespace platform {

QtPlatform::QtPlatform()
{
    m_clock.start();
}

int QtPlatform::messageBox(const QString& text, const QString& title, MessageButtons buttons)
{
    QMessageBox box(QMessageBox::Question, title, text);
    box.setStandardButtons(buttons == MessageButtons::OkCancel ? QMessageBox::Ok | QMessageBox::Cancel
                                                              : QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok ? MessageBoxOk : 2;
}

void QtPlatform::sleep(int milliseconds)
{
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void QtPlatform::openInSystemBrowser(const QString& url)
{
    QDesktopServices::openUrl(QUrl(url));
}

void QtPlatform::endNow(int status)
{
    std::fflush(nullptr);
    std::_Exit(status);
}

void QtPlatform::processEvents(int maxWaitMilliseconds)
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

double QtPlatform::nowSeconds()
{
    return static_cast<double>(m_clock.nsecsElapsed()) / 1e9;
}

}  // namespace platform
