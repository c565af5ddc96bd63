/*
 * Sets the application's name and version, keeps it running when its last window closes, and
 * installs Qt's Chinese translation of its own texts; when that file cannot be loaded it logs a
 * warning and keeps the English texts.
 */
#include "app/ApplicationSetup.h"

#include "BuildConfig.h"
#include "app/AppLog.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace app {

namespace {

// The window is Chinese whatever the desktop's language, so its message
// boxes are too.
void installChineseQtTexts(QApplication& application)
{
    const QString directory = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Parented to the application so that, once installed, it lives as long as the application
    // does; a failed load deletes it at once instead.
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), directory)) {
        qCWarning(appLog) << "Qt's Chinese texts (qtbase_zh_CN.qm, package qt6-translations-l10n) are not in"
                          << directory << "- message box buttons stay English";
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
}

}  // namespace

void configureApplication(QApplication& application)
{
    QApplication::setApplicationName(QStringLiteral("quellon-online"));
    QApplication::setApplicationVersion(QString::fromUtf16(buildconfig::Version));
    QApplication::setQuitOnLastWindowClosed(false);
    installChineseQtTexts(application);
}

}  // namespace app
