#pragma once

#include <QString>

#include <functional>

namespace platform {

// Sends a notification to the desktop's notification service
// (org.freedesktop.Notifications on the session bus) without waiting for it.
// `failed` gets the reason when there is no session bus (at once), or no
// service on it or the service refused the call (later, from the event loop).
void sendDesktopNotification(const QString& title, const QString& text,
                             std::function<void(const QString& reason)> failed);

}  // namespace platform
