/*
 * Tests three ways of running a handler that may throw browser::Error. runGuarded shows the
 * error's text in an Ok message box titled with the program title, then ends the program with the
 * unexpected-error status. leaveOnFailure stops at the first throw and returns false.
 * continueOnFailure drops the failure so that later steps still run.
 */
#include "platform/FailureStyles.h"

#include "FakePlatform.h"
#include "browser/contract/Error.h"
#include "platform/ExitStatus.h"
#include "platform/ProgramTitle.h"

#include <gtest/gtest.h>

using testing_support::FakePlatform;
using testing_support::ProgramEnded;

TEST(RunGuarded, AFailingHandlerShowsItsDescriptionAndEndsTheProgram)
{
    FakePlatform fake;
    // ProgramEnded escapes runGuarded here, so the message box and end status that the fake
    // recorded are checked after the call.
    EXPECT_THROW(platform::runGuarded(fake, [] { throw browser::Error("no document is loaded"); }), ProgramEnded);
    ASSERT_EQ(fake.messageBoxes.size(), 1u);
    EXPECT_EQ(fake.messageBoxes[0].text, QStringLiteral("no document is loaded"));
    EXPECT_EQ(fake.messageBoxes[0].title, platform::ProgramTitle);
    EXPECT_EQ(fake.messageBoxes[0].buttons, platform::MessageButtons::Ok);
    EXPECT_EQ(fake.endStatus, platform::ExitUnexpectedError);
}

TEST(RunGuarded, AHandlerThatSucceedsShowsNothing)
{
    FakePlatform fake;
    bool ran = false;
    platform::runGuarded(fake, [&] { ran = true; });
    EXPECT_TRUE(ran);
    // Not only no message box: the fake recorded no event of any kind.
    EXPECT_TRUE(fake.events.isEmpty());
}

TEST(LeaveOnFailure, TheFirstFailingStepEndsTheHandlerSilently)
{
    QStringList done;
    const bool completed = platform::leaveOnFailure([&] {
        done << QStringLiteral("first");
        throw browser::Error("fails");
        done << QStringLiteral("never");
    });
    EXPECT_FALSE(completed);
    EXPECT_EQ(done, QStringList{QStringLiteral("first")});
}

TEST(ContinueOnFailure, AFailingStepIsSkipped)
{
    bool after = false;
    platform::continueOnFailure([] { throw browser::Error("skipped"); });
    platform::continueOnFailure([&after] { after = true; });
    EXPECT_TRUE(after);
}
