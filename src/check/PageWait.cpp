/*
 * Turns an asynchronous page load into a blocking call by running a local QEventLoop until
 * documentComplete or a single-shot timer fires. The connection is made before the action runs, so
 * a page reported during the action itself is caught. In that case loaded is already set, and the
 * loop and timer are skipped.
 */
#include "check/PageWait.h"

#include <QEventLoop>
#include <QTimer>

namespace check {

platform::Expected<QString, QString> waitForPageAfter(browser::WebBrowser& browser,
                                                      const std::function<void()>& action,
                                                      std::chrono::milliseconds limit)
{
    QEventLoop loop;
    std::optional<QString> loaded;
    const QMetaObject::Connection arrival =
        QObject::connect(&browser, &browser::WebBrowser::documentComplete, &loop, [&loop, &loaded](const QString& url) {
            loaded = url;
            loop.quit();
        });
    QTimer timeLimit;
    timeLimit.setSingleShot(true);
    QObject::connect(&timeLimit, &QTimer::timeout, &loop, &QEventLoop::quit);
    try {
        action();
    } catch (...) {
        // An action that failed loads nothing: no wait.
        QObject::disconnect(arrival);
        throw;
    }
    if (!loaded) {
        timeLimit.start(limit);
        loop.exec();
    }
    // Disconnected before returning, so a later load cannot write into this call's local
    // variables.
    QObject::disconnect(arrival);
    if (!loaded)
        return platform::failure(QStringLiteral("no page loaded within %1 ms").arg(limit.count()));
    return *loaded;
}

}  // namespace check
