#pragma once

#include <QString>

namespace platform {

// Buttons of a message box; the box always carries the question icon.
enum class MessageButtons { Ok, OkCancel };

// The answer a message box returns when the user chose OK. Any other value
// means the box was cancelled or closed.
inline constexpr int MessageBoxOk = 1;

// Everything the handlers need from the desktop, behind one interface so
// they can be tested without a display or real time (see FakePlatform).
class Platform {
public:
    virtual ~Platform() = default;

    // Modal message box with the question icon; returns MessageBoxOk for OK.
    virtual int messageBox(const QString& text, const QString& title, MessageButtons buttons) = 0;

    // Blocks the calling (UI) thread: no event of this thread is handled meanwhile.
    virtual void sleep(int milliseconds) = 0;

    // Opens the address in the user's web browser. The address travels as one
    // argument and never becomes part of a shell command line. Returns false
    // when no browser could be started (no desktop, no URL handler).
    virtual bool openInSystemBrowser(const QString& url) = 0;

    // Ends the program at once with the exit status; no further handler runs.
    // The real implementation does not return.
    virtual void endNow(int status) = 0;

    // Handles the events that are waiting. When none is waiting, waits at most
    // maxWaitMilliseconds for one to arrive, so a polling loop does not spin.
    virtual void processEvents(int maxWaitMilliseconds) = 0;

    // Monotonic clock in seconds with a fractional part; never jumps back.
    virtual double nowSeconds() = 0;
};

}  // namespace platform
