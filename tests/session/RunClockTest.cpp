#include "SessionFixture.h"

#include "session/RunClock.h"

#include <limits>

namespace session_tests {
namespace {

class RunClockSeconds : public SessionTest, public ::testing::WithParamInterface<int> {};

TEST_P(RunClockSeconds, CountsTheTicks)
{
    for (int tick = 0; tick < GetParam(); ++tick)
        fire(runClock);

    EXPECT_EQ(view.runSeconds, GetParam());
    EXPECT_EQ(session().runSeconds(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Ticks, RunClockSeconds, ::testing::Values(1, 59, 60, 3600));

TEST(RunClock, StopsCountingAtTheLargestValueInsteadOfOverflowing)
{
    testing_support::FakeSessionEvents view;
    session::RunClock runClock(view, std::numeric_limits<int>::max() - 1);

    runClock.tick();
    runClock.tick();
    runClock.tick();

    EXPECT_EQ(runClock.runSeconds(), std::numeric_limits<int>::max());
    EXPECT_EQ(view.runSeconds, std::numeric_limits<int>::max());
}

// The keep-alive reloads whatever page is shown, in any state, with no failure
// handling of its own.
TEST_F(SessionTest, KeepAliveTickReloadsThePageInAnyState)
{
    enterState(SessionState::LoggedOut);
    keepAlive.setEnabled(true);

    fire(keepAlive);

    EXPECT_EQ(events(), QStringList{QStringLiteral("refresh")});
}

TEST_F(SessionTest, AFailingReloadShowsTheDescriptionAndEndsTheProgram)
{
    keepAlive.setEnabled(true);
    forum.refreshFails = true;

    EXPECT_THROW(fire(keepAlive), ProgramEnded);

    expectUnexpectedError(QStringLiteral("the page cannot be reloaded"));
}

}  // namespace
}  // namespace session_tests
