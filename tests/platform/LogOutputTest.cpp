// How both programs' log lines are written: the journal recognised by its
// stream, the syslog priorities, and what -q and -v let through.
#include "platform/LogOutput.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QTemporaryFile>

#include <sys/stat.h>

namespace {

// Enabled from info upward by default; the Verbose case turning debug on shows that
// setLogVerbosity overrides this default.
Q_LOGGING_CATEGORY(testLog, "quellon.test", QtInfoMsg)

QByteArray streamOf(const QFile& file)
{
    struct stat status {};
    EXPECT_EQ(::fstat(file.handle(), &status), 0);
    // Builds the "device:inode" form that journalStreamNames takes, both numbers in decimal; for
    // example, device 2049 with inode 131 gives "2049:131".
    return QByteArray::number(qulonglong(status.st_dev)) + ':' + QByteArray::number(qulonglong(status.st_ino));
}

TEST(JournalStream, NamesOnlyTheFileWithItsDeviceAndInode)
{
    QTemporaryFile journal;
    QTemporaryFile other;
    ASSERT_TRUE(journal.open() && other.open());
    const QByteArray stream = streamOf(journal);

    EXPECT_TRUE(platform::journalStreamNames(stream, journal.handle()));
    EXPECT_FALSE(platform::journalStreamNames(stream, other.handle()));
    // Empty text, a missing half, non-digits and a third field are each refused, even though the
    // handle is the journal file itself.
    for (const char* malformed : {"", ":", "12", "12:", ":34", "a:b", "12:34:56"})
        EXPECT_FALSE(platform::journalStreamNames(malformed, journal.handle())) << malformed;
}

TEST(JournalStream, EachLevelHasItsSyslogPriority)
{
    EXPECT_EQ(platform::syslogPrefix(QtDebugMsg), "<7>");
    EXPECT_EQ(platform::syslogPrefix(QtInfoMsg), "<6>");
    EXPECT_EQ(platform::syslogPrefix(QtWarningMsg), "<4>");
    EXPECT_EQ(platform::syslogPrefix(QtCriticalMsg), "<3>");
    // Fatal shares priority 3 (err) with critical; warning takes 4, and notice (5) is never used.
    EXPECT_EQ(platform::syslogPrefix(QtFatalMsg), "<3>");
}

// A start's problem (and the usage after a mistaken option) reaches the
// journal as error lines, and a terminal as it is.
TEST(JournalStream, AStartsProblemIsAnErrorInTheJournal)
{
    struct ErrorCase {
        const char* text;
        bool toJournal;
        const char* written;
    };
    // Text for the journal gets "<3>" before each line, blank lines included, and gains a final
    // newline when it lacks one. Empty text stays empty either way, and text for a terminal is
    // written unchanged.
    const ErrorCase cases[] = {
        {"", true, ""},
        {"", false, ""},
        {"quellon-onlined: forum in a.conf: 'x': not an address\n", false,
         "quellon-onlined: forum in a.conf: 'x': not an address\n"},
        {"quellon-onlined: forum in a.conf: 'x': not an address\n", true,
         "<3>quellon-onlined: forum in a.conf: 'x': not an address\n"},
        {"quellon-onlined: Unknown option 'x'.\n\nUsage: quellon-onlined [options]\n", true,
         "<3>quellon-onlined: Unknown option 'x'.\n<3>\n<3>Usage: quellon-onlined [options]\n"},
        {"no line end", true, "<3>no line end\n"},
    };
    for (const ErrorCase& given : cases) {
        EXPECT_EQ(platform::errorText(QString::fromUtf8(given.text), given.toJournal), QByteArray(given.written))
            << given.text << (given.toJournal ? " (journal)" : "");
    }
}

// The levels a verbosity should let through; warning and critical are checked as enabled for every
// case.
struct VerbosityCase {
    platform::LogVerbosity verbosity;
    bool debug;
    bool info;
};

class Verbosity : public ::testing::TestWithParam<VerbosityCase> {
protected:
    // The verbosity is a global setting, so each case puts it back to Normal so that later tests
    // start from the default.
    void TearDown() override { platform::setLogVerbosity(platform::LogVerbosity::Normal); }
};

TEST_P(Verbosity, LetsThroughItsLevelsAndAlwaysWarnings)
{
    platform::setLogVerbosity(GetParam().verbosity);
    EXPECT_EQ(testLog().isDebugEnabled(), GetParam().debug);
    EXPECT_EQ(testLog().isInfoEnabled(), GetParam().info);
    EXPECT_TRUE(testLog().isWarningEnabled());
    EXPECT_TRUE(testLog().isCriticalEnabled());
}

// Quiet keeps only warnings and worse, Normal adds info, and Verbose adds debug.
INSTANTIATE_TEST_SUITE_P(Options, Verbosity,
                         ::testing::Values(VerbosityCase{platform::LogVerbosity::Quiet, false, false},
                                           VerbosityCase{platform::LogVerbosity::Normal, false, true},
                                           VerbosityCase{platform::LogVerbosity::Verbose, true, true}));

}  // namespace
