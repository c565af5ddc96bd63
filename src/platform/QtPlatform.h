#pragma once

#include "platform/CorePlatform.h"

namespace platform {

// The window's platform: the core platform with Qt widgets for message boxes
// and the desktop's URL handler.
class QtPlatform final : public CorePlatform {
public:
    int messageBox(const QString& text, const QString& title, MessageButtons buttons) override;
    bool openInSystemBrowser(const QString& url) override;
};

}  // namespace platform
