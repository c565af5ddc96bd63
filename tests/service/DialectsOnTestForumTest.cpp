// One account kept online by the headless service's account session against
// the test forum in each dialect, with the matching example profile from
// docs/examples read as a user would (--config): it logs in, stays credited
// through a keep-alive reload, and logs out. Waits and timers are fake.
#include "AccountUnderTest.h"
#include "TestForum.h"
#include "startup/StartOptions.h"

#include <gtest/gtest.h>

#include <QTest>

#include <atomic>

using session::SessionState;
using testing_support::ForumDialect;
using testing_support::ForumEvent;
using testing_support::TestForum;
using testing_support::TestForumOptions;

namespace {

// Upper bound, in real milliseconds, for the login wait; qWaitFor returns false when it runs out,
// and the ASSERT then stops the test.
constexpr int WaitMilliseconds = 15000;

struct DialectCase {
    ForumDialect dialect;
    const char* profile;  // a file of docs/examples; null: the defaults
};

// Lets gtest print a case by its dialect's name instead of its raw bytes.
void PrintTo(const DialectCase& given, std::ostream* out)
{
    *out << testing_support::dialectName(given.dialect);
}

// Members are built in declaration order, and that order matters: m_keepAlives must exist before
// the forum can report an event, and m_forum before settings() reads its base URL while building
// demo.
class DialectsOnTestForum : public ::testing::TestWithParam<DialectCase> {
protected:
    std::unique_ptr<TestForum> forum()
    {
        TestForumOptions options;
        options.dialect = GetParam().dialect;
        // Counts only keep-alive events. The counter is atomic so the test body can read it
        // without a race, whichever thread the forum calls back on.
        options.onEvent = [this](const ForumEvent& event) {
            if (event.kind == ForumEvent::Kind::KeepAlive)
                ++m_keepAlives;
        };
        return std::make_unique<TestForum>(options);
    }

    config::Settings settings() const
    {
        QStringList arguments{QStringLiteral("quellon-onlined"), QStringLiteral("--account"), QStringLiteral("demo"),
                              QStringLiteral("--forum"), QString::fromStdString(m_forum->baseUrl())};
        // Without a profile (the Seed case) no --config is passed, and the service's defaults
        // apply.
        if (GetParam().profile)
            arguments << QStringLiteral("--config")
                      << QStringLiteral(QUELLON_SOURCE_DIR "/docs/examples/") + QString::fromUtf8(GetParam().profile);
        // The default configuration file named here does not exist on disk.
        const startup::StartOptions options = startup::readStartOptions(
            arguments, QStringLiteral("/nonexistent/quellon-online.conf"), config::Sites::builtIn(),
            startup::ProgramKind::Service);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value; a rejected command line prints the parser's error and still yields
        // settings.
        EXPECT_EQ(options.exitStatus, std::nullopt) << options.standardError.toStdString();
        return config::Settings::forSites(options.sites, options.profile);
    }

    std::atomic<int> m_keepAlives{0};
    std::unique_ptr<TestForum> m_forum = forum();
    browser::NetworkHost m_network;
    AccountUnderTest demo{"demo", "demo123", m_network, settings()};
};

}  // namespace

TEST_P(DialectsOnTestForum, LogsInStaysCreditedThroughAKeepAliveAndLogsOut)
{
    demo.session.start();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            demo.timers.settle.fire();
            // Stops on either outcome, so a failed login ends the wait at once; the next line then
            // insists that the outcome was Online.
            return demo.session.state() == SessionState::Online || demo.endings > 0;
        },
        WaitMilliseconds));
    ASSERT_EQ(demo.session.state(), SessionState::Online);
    ASSERT_TRUE(m_forum->isLoggedIn("demo"));

    const int before = m_keepAlives;
    demo.keepAlive.fire();
    // Marks how many pages exist after the first keep-alive, so nextPageSettles waits for a page
    // that the second one brings.
    demo.pagesSeen = int(demo.pages.count());
    demo.keepAlive.fire();
    ASSERT_TRUE(demo.nextPageSettles());
    // Greater rather than exactly one more, since more than one reload may reach the forum.
    EXPECT_GT(m_keepAlives, before) << "the reload reached the forum";
    EXPECT_EQ(demo.session.state(), SessionState::Online) << "the reloaded page still counts as a member's";
    EXPECT_TRUE(m_forum->isLoggedIn("demo"));

    EXPECT_EQ(demo.logOutAndWait(), session::LogoutResult::Confirmed);
    EXPECT_FALSE(m_forum->isLoggedIn("demo")) << "the forum saw the logout";
    // No ending was reported, so the session never stopped on its own during the run.
    EXPECT_EQ(demo.endings, 0);
}

// Seed runs on the defaults, Older and Newer with their example profiles; the lambda names each
// instance by its dialect.
INSTANTIATE_TEST_SUITE_P(Dialects, DialectsOnTestForum,
                         ::testing::Values(DialectCase{ForumDialect::Seed, nullptr},
                                           DialectCase{ForumDialect::Older, "older-forum.conf"},
                                           DialectCase{ForumDialect::Newer, "newer-forum.conf"}),
                         [](const auto& info) { return std::string(testing_support::dialectName(info.param.dialect)); });
