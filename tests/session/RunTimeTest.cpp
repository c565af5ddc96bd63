/*
 * Tests a RunTime counter ticked by timer1 that shows whole minutes in label5, rounding down and
 * stopping at the largest int instead of wrapping. It also checks that each tick sets the two
 * input boxes from the caption, and that timer2 reloads the page and ends the program when the
 * reload fails.
 */
#include "SessionFixture.h"

#include "session/RunTime.h"

#include <limits>

namespace session_tests {
namespace {

QString runTimeText(int minutes)
{
    // Label text is the prefix, the minute count, then the suffix; no seconds appear.
    return texts::RunTimePrefix + QString::number(minutes) + texts::RunTimeSuffix;
}

struct MinutesCase {
    int ticks;
    int minutesShown;
};

class RunTimeMinutes : public SessionTest, public ::testing::WithParamInterface<MinutesCase> {};

TEST_P(RunTimeMinutes, ShowsTheWholeMinutesOfTheTicks)
{
    for (int tick = 0; tick < GetParam().ticks; ++tick)
        timer1.fire();

    EXPECT_EQ(view.label5, runTimeText(GetParam().minutesShown));
    // Seconds are still counted one per tick; only the shown value is cut to minutes.
    EXPECT_EQ(session.RunSeconds(), GetParam().ticks);
}

// 119 ticks show 1 minute, since 119 / 60 is 1 with 59 left over, and 120 ticks make 2.
INSTANTIATE_TEST_SUITE_P(Ticks, RunTimeMinutes,
                         ::testing::Values(MinutesCase{1, 0}, MinutesCase{59, 0}, MinutesCase{60, 1},
                                           MinutesCase{119, 1}, MinutesCase{120, 2}, MinutesCase{3600, 60}));

TEST(RunTime, StopsCountingAtTheLargestValueInsteadOfOverflowing)
{
    testing_support::FakeSessionView view;
    // Starting one below the int maximum, the first tick reaches it and the next two are held
    // there.
    session::RunTime runTime(view, std::numeric_limits<int>::max() - 1);

    runTime.tick();
    runTime.tick();
    runTime.tick();

    EXPECT_EQ(runTime.RunSeconds(), std::numeric_limits<int>::max());
    // 2147483647 / 60 = 35791394 whole minutes, so the label stops at that value.
    EXPECT_EQ(view.label5, runTimeText(35791394));
}

// The boxes are editable only while logged out, from the next tick on.
struct InputLockCase {
    QString caption;
    bool editable;
};

class InputLock : public SessionTest, public ::testing::WithParamInterface<InputLockCase> {};

TEST_P(InputLock, FollowsTheState)
{
    view.caption = GetParam().caption;
    // Starting from the opposite setting proves the tick sets each box rather than leaving it as
    // it was.
    view.text1IsEnabled = !GetParam().editable;
    view.text2IsEnabled = !GetParam().editable;

    timer1.fire();

    EXPECT_EQ(view.text1IsEnabled, GetParam().editable);
    EXPECT_EQ(view.text2IsEnabled, GetParam().editable);
}

INSTANTIATE_TEST_SUITE_P(States, InputLock,
                         ::testing::Values(InputLockCase{texts::LoggedOut, true}, InputLockCase{texts::LoggingIn, false},
                                           InputLockCase{texts::Online, false},
                                           InputLockCase{texts::LoggedOut + QStringLiteral(" "), false}));

// Timer2 reloads whatever page is shown, in any state, with no failure
// handling of its own.
TEST_F(SessionTest, KeepAliveTickReloadsThePageInAnyState)
{
    // Even when logged out, the tick reloads the page.
    enterState(texts::LoggedOut);
    timer2.setEnabled(true);

    timer2.fire();

    EXPECT_EQ(events(), QStringList{QStringLiteral("refresh")});
}

TEST_F(SessionTest, AFailingReloadShowsTheDescriptionAndEndsTheProgram)
{
    timer2.setEnabled(true);
    forum.refreshFails = true;

    EXPECT_THROW(timer2.fire(), ProgramEnded);

    expectUnexpectedError(QStringLiteral("the page cannot be reloaded"));
}

}  // namespace
}  // namespace session_tests
