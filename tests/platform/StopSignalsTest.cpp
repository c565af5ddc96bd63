// The signals that ask a program to stop arrive in its event loop.
#include "platform/StopSignals.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <csignal>

TEST(StopSignals, SigtermSigintAndSighupArriveAsQtSignals)
{
    platform::StopSignals signals;
    QSignalSpy received(&signals, &platform::StopSignals::received);

    // By default each of these signals would end the process; the test keeps running only because
    // StopSignals catches them.
    std::raise(SIGTERM);
    std::raise(SIGINT);
    std::raise(SIGHUP);

    // Delivery goes through the event loop, so the test spins it until all three arrive, in the
    // order raised, each named as a string.
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 3; }, 5000));
    EXPECT_EQ(received.at(0).constFirst().toString(), QStringLiteral("SIGTERM"));
    EXPECT_EQ(received.at(1).constFirst().toString(), QStringLiteral("SIGINT"));
    EXPECT_EQ(received.at(2).constFirst().toString(), QStringLiteral("SIGHUP"));
}
