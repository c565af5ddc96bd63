// The outcome poll of an account without a window rests once a tick has
// judged the page while it may rest, and wakes for a new page or when the
// session switches it on again.
#include "FakeTimer.h"
#include "service/RestingPoll.h"
#include "session/SessionTimers.h"

#include <gtest/gtest.h>

namespace {

class RestingPollTest : public ::testing::Test {
protected:
    RestingPollTest() { poll.onTick([this] { ++judged; }); }

    testing_support::FakeTimer ticks{session::SessionTimers::OutcomePollMilliseconds};
    bool mayRest = true;
    service::RestingPoll poll{ticks, [this] { return mayRest; }};
    int judged = 0;
};

TEST_F(RestingPollTest, OnceItHasJudgedThePageItRestsButStaysOn)
{
    poll.setEnabled(true);
    poll.pageLoaded();
    ticks.fire();  // judges the new page; another look can bring nothing new
    ticks.fire();
    ticks.fire();

    EXPECT_EQ(judged, 1);
    EXPECT_FALSE(ticks.isEnabled());
    EXPECT_TRUE(poll.isEnabled());
}

TEST_F(RestingPollTest, APageLoadOrASwitchOnWakesIt)
{
    poll.setEnabled(true);
    ticks.fire();
    ASSERT_FALSE(ticks.isEnabled());

    poll.pageLoaded();
    EXPECT_TRUE(ticks.isEnabled());
    ticks.fire();
    ASSERT_FALSE(ticks.isEnabled());

    poll.setEnabled(true);
    EXPECT_TRUE(ticks.isEnabled()) << "a login submitted while it rested is polled for";
}

TEST_F(RestingPollTest, WhileItMayNotRestItTicksOn)
{
    mayRest = false;
    poll.setEnabled(true);
    for (int tick = 0; tick < 5; ++tick)
        ticks.fire();
    EXPECT_EQ(judged, 5);
    EXPECT_TRUE(ticks.isEnabled());
}

TEST_F(RestingPollTest, SwitchedOffItNeitherTicksNorWakes)
{
    poll.setEnabled(true);
    poll.setEnabled(false);
    poll.pageLoaded();
    EXPECT_FALSE(ticks.isEnabled());
    EXPECT_FALSE(poll.isEnabled());
}

}  // namespace
