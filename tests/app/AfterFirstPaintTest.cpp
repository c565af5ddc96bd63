// What waits for the window's first paint runs after it, and runs all the
// same when no paint comes.
#include "PaintCounter.h"
#include "app/AfterFirstPaint.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QWidget>

#include <chrono>

namespace {

// Handles events until the condition holds; false after 10 s.
template <typename Condition>
bool processEventsUntil(Condition condition)
{
    const QDeadlineTimer deadline(10000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

}  // namespace

TEST(AfterFirstPaint, RunsOnceTheWindowHasBeenPainted)
{
    QWidget window;
    window.resize(200, 100);
    testing_support::PaintCounter counter(window);
    int runs = 0;
    int paintsWhenRun = -1;
    // A limit no test run reaches: only the paint can start the task.
    const app::AfterFirstPaint after(window, [&] {
        ++runs;
        paintsWhenRun = counter.paints;
    }, std::chrono::hours(1));

    window.show();
    EXPECT_EQ(runs, 0) << "not within show()";
    ASSERT_TRUE(processEventsUntil([&] { return runs > 0; }));
    EXPECT_GE(paintsWhenRun, 1);

    window.update();
    processEventsUntil([&] { return counter.paints > paintsWhenRun; });
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1) << "a later paint starts nothing";
}

TEST(AfterFirstPaint, AWindowNeverPaintedGetsTheTaskAfterTheLimit)
{
    QWidget window;  // never shown
    int runs = 0;
    const app::AfterFirstPaint after(window, [&] { ++runs; }, std::chrono::milliseconds(0));
    EXPECT_TRUE(processEventsUntil([&] { return runs > 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
}
