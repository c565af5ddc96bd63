#include "SessionFixture.h"

#include "session/RunClock.h"

#include <limits>

namespace session_tests {
namespace {

QString runTimeText(int minutes)
{
    return texts::RunTimePrefix + QString::number(minutes) + texts::RunTimeSuffix;
}

struct MinutesCase {
    int ticks;
    int minutesShown;
};

class RunClockMinutes : public SessionTest, public ::testing::WithParamInterface<MinutesCase> {};

TEST_P(RunClockMinutes, ShowsTheWholeMinutesOfTheTicks)
{
    for (int tick = 0; tick < GetParam().ticks; ++tick)
        fire(runClock);

    EXPECT_EQ(view.runTime, runTimeText(GetParam().minutesShown));
    EXPECT_EQ(session().runSeconds(), GetParam().ticks);
}

INSTANTIATE_TEST_SUITE_P(Ticks, RunClockMinutes,
                         ::testing::Values(MinutesCase{1, 0}, MinutesCase{59, 0}, MinutesCase{60, 1},
                                           MinutesCase{119, 1}, MinutesCase{120, 2}, MinutesCase{3600, 60}));

TEST(RunClock, StopsCountingAtTheLargestValueInsteadOfOverflowing)
{
    testing_support::FakeSessionView view;
    const session::CurrentState state(view, SessionState::LoggedOut);
    session::RunClock runClock(view, state, std::numeric_limits<int>::max() - 1);

    runClock.tick();
    runClock.tick();
    runClock.tick();

    EXPECT_EQ(runClock.runSeconds(), std::numeric_limits<int>::max());
    EXPECT_EQ(view.runTime, runTimeText(35791394));
}

// The boxes are editable only while logged out, from the next tick on.
struct InputLockCase {
    SessionState state;
    bool editable;
};

class InputLock : public SessionTest, public ::testing::WithParamInterface<InputLockCase> {};

TEST_P(InputLock, FollowsTheState)
{
    enterState(GetParam().state);
    view.credentialsEditable = !GetParam().editable;

    fire(runClock);

    EXPECT_EQ(view.credentialsEditable, GetParam().editable);
    EXPECT_EQ(view.credentialsEditable, GetParam().editable);
}

INSTANTIATE_TEST_SUITE_P(States, InputLock,
                         ::testing::Values(InputLockCase{SessionState::LoggedOut, true}, InputLockCase{SessionState::LoggingIn, false},
                                           InputLockCase{SessionState::Online, false}));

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
