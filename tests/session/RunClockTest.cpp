/*
 * Checks the session's run clock and keep-alive timers through the SessionTest fixture. Each
 * run-clock tick adds one second to the count that the front end and the session report. A
 * keep-alive tick reloads the page while online, switches itself off while logged out, and ends
 * the program when the reload fails.
 */
#include "SessionFixture.h"

#include <limits>

namespace session_tests {
namespace {

class RunClockSeconds : public SessionTest, public ::testing::WithParamInterface<int> {};

TEST_P(RunClockSeconds, CountsTheTicks)
{
    for (int tick = 0; tick < GetParam(); ++tick)
        fire(runClock);

    // The counts 59, 60 and 3600 show no carry into minutes: the value stays in seconds.
    EXPECT_EQ(view.runSeconds, GetParam());
    EXPECT_EQ(session().runSeconds(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Ticks, RunClockSeconds, ::testing::Values(1, 59, 60, 3600));

// The keep-alive reloads the page while online, and switches itself off
// in a state that holds no login.
TEST_F(SessionTest, KeepAliveTickReloadsThePageWhileOnlineOnly)
{
    enterState(SessionState::Online);
    keepAlive.setEnabled(true);
    fire(keepAlive);
    EXPECT_EQ(events(), QStringList{QStringLiteral("refresh")});
}

TEST_F(SessionTest, AKeepAliveTickWhileLoggedOutSwitchesItOff)
{
    keepAlive.setEnabled(true);
    fire(keepAlive);
    EXPECT_EQ(events(), QStringList{});
    EXPECT_FALSE(keepAlive.isEnabled());
}

TEST_F(SessionTest, AFailingReloadShowsTheDescriptionAndEndsTheProgram)
{
    enterState(SessionState::Online);
    keepAlive.setEnabled(true);
    forum.refreshFails = true;

    // fire() builds the session first, so the exception can only come from the tick itself.
    EXPECT_THROW(fire(keepAlive), ProgramEnded);

    expectUnexpectedError(QStringLiteral("the page cannot be reloaded"));
}

}  // namespace
}  // namespace session_tests
