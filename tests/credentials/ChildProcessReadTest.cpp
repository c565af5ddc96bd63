/*
 * Runs readInChildProcess with lambdas that do the child's work, and checks that the parent gets
 * back the child's password list or its failure whole, non-ASCII text included. A child that exits
 * or is killed before answering becomes an ExitNoStoredPassword failure, and exactly one log line
 * explains how it ended.
 */
#include "CapturedLog.h"

#include "credentials/ChildProcessRead.h"
#include "platform/ExitStatus.h"

#include <gtest/gtest.h>

#include <csignal>

#include <unistd.h>

namespace {

TEST(ChildProcessRead, GivenTheChildsPasswordsOrFailureTheParentGetsThemWhole)
{
    // Two passwords, one of them Chinese, check that the list keeps its order and its UTF-8 text
    // across the process boundary.
    const credentials::LoginPasswords read = credentials::readInChildProcess([] {
        return credentials::LoginPasswords{QStringList{QStringLiteral("s3cret"), QStringLiteral("测试密码")}, {}};
    });
    ASSERT_TRUE(read.passwords);
    EXPECT_EQ(*read.passwords, (QStringList{QStringLiteral("s3cret"), QStringLiteral("测试密码")}));

    const credentials::LoginPasswords refused = credentials::readInChildProcess([] {
        return credentials::LoginPasswords{
            std::nullopt, {platform::ExitKeyringLocked, QStringLiteral("the keyring is locked")}};
    });
    EXPECT_FALSE(refused.passwords);
    EXPECT_EQ(refused.failure.exitStatus, platform::ExitKeyringLocked);
    EXPECT_EQ(refused.failure.message, QStringLiteral("the keyring is locked"));
}

struct EndCase {
    const char* name;
    void (*end)();
    const char* logged;
};

class ChildEndsWithoutAnswer : public ::testing::TestWithParam<EndCase> {};

TEST_P(ChildEndsWithoutAnswer, IsAFailureTheLogExplains)
{
    testing_support::CapturedLog log;
    const EndCase& c = GetParam();
    // The lambda ends the child inside end(), so the passwords after it are never sent.
    const credentials::LoginPasswords read = credentials::readInChildProcess([&c] {
        c.end();
        return credentials::LoginPasswords{QStringList{QStringLiteral("never sent")}, {}};
    });
    EXPECT_FALSE(read.passwords);
    EXPECT_EQ(read.failure.exitStatus, platform::ExitNoStoredPassword);
    // Exactly one matching line: the cause is logged once, not left out and not repeated.
    EXPECT_EQ(log.linesWith(QLatin1String(c.logged)).size(), 1) << log.lines().join(QLatin1Char('\n')).toStdString();
}

// _exit skips all cleanup, and SIGKILL cannot be caught, so neither case leaves the child a way to
// send an answer.
const EndCase EndCases[] = {
    {"Exits", [] { ::_exit(3); }, "gave no answer"},
    {"IsKilled", [] { ::raise(SIGKILL); }, "ended with signal 9"},
};

INSTANTIATE_TEST_SUITE_P(Ends, ChildEndsWithoutAnswer, ::testing::ValuesIn(EndCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
