// Once made undumpable, the process leaves no core dump and no other process
// of the user can read its memory: the kernel reports it as not dumpable.
#include "credentials/UndumpableProcess.h"

#include <gtest/gtest.h>

#include <sys/prctl.h>

TEST(UndumpableProcess, TheKernelNoLongerDumpsTheProcess)
{
    ASSERT_TRUE(credentials::makeProcessUndumpable());
    EXPECT_EQ(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
}
