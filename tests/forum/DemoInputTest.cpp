/*
 * Checks how the demo forum reads its console commands and its command-line options, all through
 * table-driven cases. parseDemoCommand takes one line and must give the expected DemoCommand, or
 * nullopt when the line is refused. CommandLineSplitter takes chunks of input and gives back whole
 * lines, with nullopt for a line longer than MaxLength. parseDemoOptions takes an argument list
 * and must accept each option inside its range, or refuse it with an error that names the option.
 * Each parameterized suite pairs a case struct with one TEST_P and one INSTANTIATE_TEST_SUITE_P.
 */
#include "DemoCommands.h"
#include "DemoOptions.h"

#include <gtest/gtest.h>

namespace {

// One console line and what it must parse to; nullopt means the line is refused.
struct CommandCase {
    std::string_view line;
    std::optional<DemoCommand> command;
};

// gtest finds this PrintTo through argument-dependent lookup, so a failing case is shown by its
// quoted line rather than as a byte dump.
void PrintTo(const CommandCase& c, std::ostream* os)
{
    *os << '"' << c.line << '"';
}

class DemoCommandLine : public ::testing::TestWithParam<CommandCase> {};

TEST_P(DemoCommandLine, IsReadAsItsCommandOrNone)
{
    // Comparing the optionals covers both outcomes: a refused line must give nullopt, and an
    // accepted one must match in kind and in argument.
    EXPECT_EQ(parseDemoCommand(GetParam().line), GetParam().command);
}

// A trailing \r and whitespace around the line are tolerated, and an argument may follow spaces or
// tabs. Refuse needs an account and up takes none, so "up now" is refused. Matching is exact and
// case-sensitive ("DROP", "dropx"). The embedded NUL case is built with an explicit length of 3,
// because a plain literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(DemoForum, DemoCommandLine,
                         ::testing::Values(CommandCase{"drop", DemoCommand{DemoCommand::Kind::Drop, {}}},
                                           CommandCase{"down\r", DemoCommand{DemoCommand::Kind::Down, {}}},
                                           CommandCase{" \tup ", DemoCommand{DemoCommand::Kind::Up, {}}},
                                           CommandCase{"drop demo", DemoCommand{DemoCommand::Kind::Drop, "demo"}},
                                           CommandCase{"drop \t测试会员\r", DemoCommand{DemoCommand::Kind::Drop, "测试会员"}},
                                           CommandCase{"refuse demo", DemoCommand{DemoCommand::Kind::Refuse, "demo"}},
                                           CommandCase{"refuse", std::nullopt},
                                           CommandCase{"", std::nullopt},
                                           CommandCase{"DROP", std::nullopt},
                                           CommandCase{"dropx", std::nullopt},
                                           CommandCase{"up now", std::nullopt},
                                           CommandCase{std::string_view("up\0", 3), std::nullopt}));

TEST(CommandLineSplitter, JoinsLinesAcrossReadsAndRefusesOverlongOnes)
{
    CommandLineSplitter splitter;
    // "dr" has no newline, so no line comes out yet, but the splitter keeps the bytes for the next
    // feed.
    EXPECT_TRUE(splitter.feed("dr").empty());
    using Lines = std::vector<std::optional<std::string>>;
    // The kept "dr" joins the "op" of this feed to make "drop", and a single feed can give back
    // more than one line.
    EXPECT_EQ(splitter.feed("op\nup\n"), (Lines{"drop", "up"}));

    // A line of exactly MaxLength bytes is still whole and is returned as it is.
    const std::string longest(CommandLineSplitter::MaxLength, ' ');
    // The next line is MaxLength + 5 bytes long ("drop", the spaces, "x"). It must come back as
    // nullopt, not cut short, and the "down" after it must still be read.
    EXPECT_EQ(splitter.feed(longest + "\n"), (Lines{longest}));
    // Cut to its first bytes, this line would read as "drop".
    EXPECT_EQ(splitter.feed("drop" + longest + "x\ndown\n"), (Lines{std::nullopt, "down"}));
}

// One argument list and the dropLoginsAfter it must give.
struct DropAfterCase {
    std::vector<std::string> arguments;
    std::optional<std::chrono::seconds> dropLoginsAfter;  // nothing: refused
};

class DropLoginsAfterOption : public ::testing::TestWithParam<DropAfterCase> {};

TEST_P(DropLoginsAfterOption, TakesWholeSecondsUpToADay)
{
    std::string error;
    // On refusal parseDemoOptions gives an empty result and fills error.
    const auto options = parseDemoOptions(GetParam().arguments, error);
    if (GetParam().dropLoginsAfter) {
        // ASSERT, not EXPECT, so options is never dereferenced when it is empty.
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->dropLoginsAfter, GetParam().dropLoginsAfter);
    } else {
        EXPECT_FALSE(options);
        // The refusal message must name the option that failed.
        EXPECT_NE(error.find("--drop-logins-after"), std::string::npos) << error;
    }
}

// From 0 to 86400 seconds inclusive. Another option before it does not get in the way. A negative,
// 86401, a fraction, an empty value or a missing value is refused.
INSTANTIATE_TEST_SUITE_P(
    DemoForum, DropLoginsAfterOption,
    ::testing::Values(DropAfterCase{{"--drop-logins-after", "0"}, std::chrono::seconds(0)},
                      DropAfterCase{{"--forum-port", "9000", "--drop-logins-after", "86400"}, std::chrono::seconds(86400)},
                      DropAfterCase{{"--drop-logins-after", "-1"}, std::nullopt},
                      DropAfterCase{{"--drop-logins-after", "86401"}, std::nullopt},
                      DropAfterCase{{"--drop-logins-after", "1.5"}, std::nullopt},
                      DropAfterCase{{"--drop-logins-after", ""}, std::nullopt},
                      DropAfterCase{{"--drop-logins-after"}, std::nullopt}));

// One argument list and the member count it must give.
struct MembersCase {
    std::vector<std::string> arguments;
    std::optional<int> members;  // nothing: refused
};

class MembersOption : public ::testing::TestWithParam<MembersCase> {};

TEST_P(MembersOption, TakesACountUpToTenThousand)
{
    std::string error;
    const auto options = parseDemoOptions(GetParam().arguments, error);
    if (GetParam().members) {
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->members, GetParam().members);
    } else {
        EXPECT_FALSE(options);
        EXPECT_NE(error.find("--members"), std::string::npos) << error;
    }
}

// From 0 to 10000. "1e3" is refused, so only plain digits count.
INSTANTIATE_TEST_SUITE_P(
    DemoForum, MembersOption,
    ::testing::Values(MembersCase{{"--members", "0"}, 0}, MembersCase{{"--members", "100"}, 100},
                      MembersCase{{"--charset", "utf-8", "--members", "10000"}, 10000},
                      MembersCase{{"--members", "10001"}, std::nullopt},
                      MembersCase{{"--members", "-1"}, std::nullopt},
                      MembersCase{{"--members", "1e3"}, std::nullopt},
                      MembersCase{{"--members", ""}, std::nullopt}, MembersCase{{"--members"}, std::nullopt}));

// One argument list and the keepAlive it must give.
struct KeepAliveCase {
    std::vector<std::string> arguments;
    std::optional<std::chrono::seconds> keepAlive;  // nothing: refused
};

class KeepAliveOption : public ::testing::TestWithParam<KeepAliveCase> {};

TEST_P(KeepAliveOption, TakesWholeSecondsUpToFiveMinutes)
{
    std::string error;
    const auto options = parseDemoOptions(GetParam().arguments, error);
    if (GetParam().keepAlive) {
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->keepAlive, GetParam().keepAlive);
    } else {
        EXPECT_FALSE(options);
        EXPECT_NE(error.find("--keep-alive"), std::string::npos) << error;
    }
}

// From 1 to 300 seconds. Unlike --drop-logins-after, 0 is refused here.
INSTANTIATE_TEST_SUITE_P(
    DemoForum, KeepAliveOption,
    ::testing::Values(KeepAliveCase{{"--keep-alive", "1"}, std::chrono::seconds(1)},
                      KeepAliveCase{{"--members", "10000", "--keep-alive", "300"}, std::chrono::seconds(300)},
                      KeepAliveCase{{"--keep-alive", "0"}, std::nullopt},
                      KeepAliveCase{{"--keep-alive", "301"}, std::nullopt},
                      KeepAliveCase{{"--keep-alive", ""}, std::nullopt}, KeepAliveCase{{"--keep-alive"}, std::nullopt}));

TEST(DemoOptions, DropNoLoginsAddNoMembersAndKeepNoIdleConnectionUnlessAsked)
{
    std::string error;
    // With no arguments at all, every option takes its default.
    const auto options = parseDemoOptions({}, error);
    ASSERT_TRUE(options);
    // Both timed options stay empty when unset, while members defaults to 0.
    EXPECT_FALSE(options->dropLoginsAfter);
    EXPECT_EQ(options->members, 0);
    EXPECT_FALSE(options->keepAlive);
}

}  // namespace
