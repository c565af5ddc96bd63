// The whole service on real threads and timers against the test forum: the
// waits really pass here, so the test keeps to one round of each.
#include "TestForum.h"
#include "platform/ExitStatus.h"
#include "platform/Settings.h"
#include "service/AccountPlatform.h"
#include "service/Service.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <QDeadlineTimer>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

using testing_support::TestForum;
using testing_support::TestForumOptions;

namespace {

// Login page, login answer and the outcome poll each take a few seconds of
// real waiting; a slow machine gets plenty more.
constexpr int WaitMilliseconds = 60000;

TEST(ServiceOnThreads, GivenARefusedAccountTheOtherStaysOnlineAndStopLogsItOut)
{
    TestForumOptions options;
    options.accounts = {{"alice", "alice-pw"}, {"bob", "bob-pw"}};
    TestForum forum(options);
    const auto settings = platform::Settings::forHosts(QStringLiteral("127.0.0.1:%1").arg(forum.port()),
                                                       QStringLiteral("maker.test"));
    service::Service service(settings, {{QStringLiteral("alice"), QStringLiteral("alice-pw")},
                                        {QStringLiteral("bob"), QStringLiteral("wrong")}});
    QSignalSpy finished(&service, &service::Service::finished);

    service.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return forum.isLoggedIn("alice") && service.runningAccounts() == 1; },
                                WaitMilliseconds))
        << "alice logs in; bob's refused login ends bob only";
    EXPECT_TRUE(finished.isEmpty());

    service.stop();
    ASSERT_TRUE(finished.wait(WaitMilliseconds));
    EXPECT_EQ(finished.constFirst().constFirst().toInt(), platform::ExitNormal);
    EXPECT_FALSE(forum.isLoggedIn("alice")) << "the forum saw alice's logout";
    EXPECT_EQ(service.runningAccounts(), 0);
}

TEST(InterruptibleWait, AnInterruptCutsTheWaitInProgressShort)
{
    service::InterruptibleWait wait;
    std::atomic<bool> woke{false};
    std::thread sleeper([&] {
        wait.sleep(20000);
        woke = true;
    });
    // Until the sleeper is inside its wait, an interrupt is not kept.
    const QDeadlineTimer deadline(10000);
    while (!woke && !deadline.hasExpired()) {
        wait.interrupt();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(woke) << "still waiting after 10 s of interrupts";
    sleeper.join();
}

TEST(InterruptibleWait, AnInterruptWithNobodyWaitingLeavesTheNextWaitWhole)
{
    service::InterruptibleWait wait;
    wait.interrupt();
    const auto before = std::chrono::steady_clock::now();
    wait.sleep(50);
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(50));
}

}  // namespace
