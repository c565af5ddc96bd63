#pragma once

#include "platform/Platform.h"

#include <QElapsedTimer>

namespace platform {

// The platform without a desktop, on Qt Core alone: a blocking sleep on the
// calling thread, the monotonic clock, the event loop and the immediate end.
// With nobody to answer them, message boxes become log lines answered OK and
// addresses to open are logged instead. The window's QtPlatform replaces the
// last two with the desktop's own.
class CorePlatform : public Platform {
public:
    CorePlatform();

    int messageBox(const QString& text, const QString& title, MessageButtons buttons) override;
    void sleep(int milliseconds) override;
    bool openInSystemBrowser(const QString& url) override;
    void endNow(int status) override;
    void processEvents(int maxWaitMilliseconds) override;
    double nowSeconds() override;

private:
    QElapsedTimer m_clock;
};

}  // namespace platform
