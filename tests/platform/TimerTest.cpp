/*
 * Checks QtTimer against real time, with TickLog recording each tick's offset in milliseconds.
 * Enabling a running timer keeps its period, while off then on starts a new one. A timer never
 * enabled does not tick and keeps its interval.
 */
#include "platform/QtTimer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include <vector>

using platform::QtTimer;

namespace {

// Records when each tick arrived, in milliseconds since the test began.
struct TickLog {
    QElapsedTimer clock;
    std::vector<qint64> ticks;
    TickLog() { clock.start(); }
    void attach(QtTimer& timer)
    {
        timer.onTick([this] { ticks.push_back(clock.elapsed()); });
    }
};

}  // namespace

TEST(QtTimer, SwitchingOnWhileOnKeepsTheRunningPeriod)
{
    QtTimer timer(300);
    TickLog log;
    log.attach(timer);
    timer.setEnabled(true);
    // Switch on again every 50 ms: a timer that restarted its period would never tick.
    for (int i = 0; i < 8; ++i) {
        QTest::qWait(50);
        timer.setEnabled(true);
    }
    QTest::qWait(150);
    ASSERT_FALSE(log.ticks.empty()) << "the period was restarted by switching on a running timer";
}

TEST(QtTimer, OffThenOnStartsANewPeriod)
{
    QtTimer timer(300);
    TickLog log;
    log.attach(timer);
    timer.setEnabled(true);
    QTest::qWait(200);
    timer.setEnabled(false);
    timer.setEnabled(true);
    QTest::qWait(200);
    EXPECT_TRUE(log.ticks.empty()) << "a new period began at the second switch-on";
    // The second start was at 200 ms, so no tick came by 400 ms; exactly one comes near 500 ms,
    // before this wait ends near 650 ms and well before the next at 800 ms.
    QTest::qWait(250);
    EXPECT_EQ(log.ticks.size(), 1u);
}

TEST(QtTimer, OffTimerNeverTicksAndKeepsItsInterval)
{
    QtTimer timer(20);
    TickLog log;
    log.attach(timer);
    QTest::qWait(80);
    EXPECT_TRUE(log.ticks.empty());
    EXPECT_FALSE(timer.isEnabled());
    EXPECT_EQ(timer.interval(), 20);
}
