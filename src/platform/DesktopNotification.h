#pragma once

#include <QString>

#include <functional>

namespace platform {

// Sends a notification to the desktop's notification service
// (org.freedesktop.Notifications on the session bus) without waiting for it.
// `failed` is called later, from the event loop, with the bus's reason when
// there is no session bus or no service on it, or the service refused it.
void sendDesktopNotification(const QString& title, const QString& text,
                             std::function<void(const QString& reason)> failed);

}  // namespace platform
