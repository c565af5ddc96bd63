// The signals that ask a program to stop arrive in its event loop.
#include "platform/StopSignals.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <csignal>
#include <thread>

#include <signal.h>
#include <unistd.h>

TEST(StopSignals, SigtermSigintAndSighupArriveAsQtSignals)
{
    platform::StopSignals signals;
    QSignalSpy received(&signals, &platform::StopSignals::received);

    std::raise(SIGTERM);
    std::raise(SIGINT);
    std::raise(SIGHUP);

    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 3; }, 5000));
    EXPECT_EQ(received.at(0).constFirst().toString(), QStringLiteral("SIGTERM"));
    EXPECT_EQ(received.at(1).constFirst().toString(), QStringLiteral("SIGINT"));
    EXPECT_EQ(received.at(2).constFirst().toString(), QStringLiteral("SIGHUP"));
}

// A page's settling wait does not hold up a stop: the wait in progress ends
// when the signal comes, and the signal is still reported afterwards.
TEST(StopSignals, ASignalCutsTheWaitInProgressShort)
{
    platform::StopSignals signals;
    QSignalSpy received(&signals, &platform::StopSignals::received);
    std::thread sender([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ::kill(::getpid(), SIGTERM);
    });

    const auto before = std::chrono::steady_clock::now();
    platform::sleepUnlessStopSignalled(20000);
    const auto waited = std::chrono::steady_clock::now() - before;
    sender.join();

    EXPECT_LT(waited, std::chrono::seconds(10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 1; }, 5000));
    EXPECT_EQ(received.at(0).constFirst().toString(), QStringLiteral("SIGTERM"));
}
