/*
 * Shows message boxes with Qt widgets and opens addresses through the desktop's URL handler.
 */
#include "platform/QtPlatform.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

namespace platform {

int QtPlatform::messageBox(const QString& text, const QString& title, MessageButtons buttons)
{
    QMessageBox box(QMessageBox::Question, title, text);
    box.setStandardButtons(buttons == MessageButtons::OkCancel ? QMessageBox::Ok | QMessageBox::Cancel
                                                              : QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    // Cancel and closing the box both map to 2, which is never MessageBoxOk.
    return box.exec() == QMessageBox::Ok ? MessageBoxOk : 2;
}

bool QtPlatform::openInSystemBrowser(const QString& url)
{
    return QDesktopServices::openUrl(QUrl(url));
}

}  // namespace platform
