#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

class QWidget;

namespace app {

// Runs a task once the window's first paint is over, from the event loop, so
// that what the task does (a blocking wait, say) comes after the window is on
// the screen. A window that is not painted within the time limit (never
// exposed: on another desktop, or a display that does not draw it) gets the
// task then: what waits for the paint is delayed, never lost.
class AfterFirstPaint final : public QObject {
public:
    static constexpr std::chrono::milliseconds DefaultLimit{1000};

    // Watches the window from now on: make it before the window is shown.
    AfterFirstPaint(QWidget& window, std::function<void()> task, std::chrono::milliseconds limit = DefaultLimit);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runTaskFromTheEventLoop();

    QWidget& m_window;
    std::function<void()> m_task;
    QTimer m_limit;
};

}  // namespace app
