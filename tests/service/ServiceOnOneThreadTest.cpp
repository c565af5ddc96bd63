// The whole service with its real timers against the test forum: the waits
// really pass here, so the test keeps to one round of each.
#include "TestForum.h"
#include "platform/ExitStatus.h"
#include "config/Settings.h"
#include "service/Service.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <map>

using testing_support::TestForum;
using testing_support::TestForumOptions;

namespace {

// Login page, login answer and the settling waits each take a few seconds
// of real waiting; a slow machine gets plenty more.
constexpr int WaitMilliseconds = 60000;

TEST(ServiceOnOneThread, GivenARefusedAccountTheOthersStayOnlineAndStopLogsThemOut)
{
    TestForumOptions options;
    options.accounts = {{"alice", "alice-pw"}, {"bob", "bob-pw"}, {"carol", "carol-pw"}, {"dave", "dave-pw"}};
    TestForum forum(options);
    const auto settings = config::Settings::forSites({QStringLiteral("http://127.0.0.1:%1").arg(forum.port()),
                                                      QStringLiteral("http://maker.test")});
    service::Service service(settings, {{QStringLiteral("alice"), QStringLiteral("alice-pw")},
                                        {QStringLiteral("bob"), QStringLiteral("wrong")},
                                        {QStringLiteral("carol"), QStringLiteral("carol-pw")},
                                        {QStringLiteral("dave"), QStringLiteral("dave-pw")}});
    std::map<QString, service::AccountStatus::State> states;
    QObject::connect(&service, &service::Service::accountStatusChanged,
                     [&states](const service::AccountStatus& status) { states[status.account] = status.state; });
    QSignalSpy finished(&service, &service::Service::finished);

    service.start();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return forum.isLoggedIn("alice") && forum.isLoggedIn("carol") && forum.isLoggedIn("dave")
                && states[QStringLiteral("bob")] == service::AccountStatus::State::Refused;
        },
        WaitMilliseconds))
        << "alice, carol and dave log in; bob's refused login ends bob only";
    EXPECT_TRUE(finished.isEmpty());

    service.stop();
    ASSERT_TRUE(finished.wait(WaitMilliseconds));
    EXPECT_EQ(finished.constFirst().constFirst().toInt(), platform::ExitNormal) << "every logout confirmed";
    for (const char* name : {"alice", "carol", "dave"}) {
        EXPECT_FALSE(forum.isLoggedIn(name)) << "the forum saw " << name << "'s logout";
        EXPECT_EQ(states[QString::fromLatin1(name)], service::AccountStatus::State::LoggedOut) << name;
    }
}

}  // namespace
