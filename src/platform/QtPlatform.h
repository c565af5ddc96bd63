#pragma once

#include "platform/Platform.h"

#include <QElapsedTimer>

namespace platform {

// The real platform: Qt widgets for message boxes, the desktop's URL handler,
// a blocking sleep on the calling thread.
class QtPlatform final : public Platform {
public:
    QtPlatform();

    int messageBox(const QString& text, const QString& title, MessageButtons buttons) override;
    void sleep(int milliseconds) override;
    void openInSystemBrowser(const QString& url) override;
    void endNow(int status) override;
    void processEvents(int maxWaitMilliseconds) override;
    double nowSeconds() override;

private:
    QElapsedTimer m_clock;
};

}  // namespace platform
