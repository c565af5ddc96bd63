// The built program started from a shell: what it prints and which status it
// ends with before any window, whether or not there is a display.
#include "platform/ExitStatus.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <optional>

namespace {

// Upper bound for one run of the program; a start that takes longer fails the ASSERT on
// waitForFinished instead of leaving the suite waiting.
constexpr int ProcessLimitMilliseconds = 20000;

// One start of the program: its arguments, display, optional configuration content, the exit
// status it must end with, and a piece of text it must print.
struct StartCase {
    const char* name;
    QStringList arguments;
    const char* display;             // DISPLAY; nullptr: unset (and no other display either)
    std::optional<QByteArray> file;  // the configuration file's content
    int status;
    // The seven-character prefix picks the stream, and the rest must appear in it; "stdout:--maker
    // <URL>" means "--maker <URL>" is looked for in the standard output.
    const char* output;  // "stdout:..." or "stderr:..." (a part of it)
};

// Lets gtest name a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const StartCase& given, std::ostream* out)
{
    *out << given.name;
}

// The first four cases end before any window is needed, so none sets a display; the last two
// expect ExitNoDisplay, one with nothing set and one with a DISPLAY this test expects not to open.
const StartCase StartCases[] = {
    {"Version", {QStringLiteral("--version")}, nullptr, std::nullopt, platform::ExitNormal,
     "stdout:quellon-online 1.0.0\n"},
    {"HelpNeedsNoDisplay", {QStringLiteral("--help")}, nullptr, std::nullopt, platform::ExitNormal,
     "stdout:--maker <URL>"},
    {"AnUnknownOptionPrintsTheUsage", {QStringLiteral("--bogus")}, nullptr, std::nullopt, platform::ExitUsage,
     "stderr:quellon-online: Unknown option 'bogus'.\n\nUsage: "},
    {"AMalformedConfigurationFile", {}, nullptr, QByteArray("forum=bbs.example.org\n"), platform::ExitUsage,
     "stderr:quellon-online: forum in "},
    {"NoDisplayAtAll", {}, nullptr, std::nullopt, platform::ExitNoDisplay,
     "stderr:quellon-online: no display to show the window on (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are "
     "unset)\n"},
    {"ADisplayThatCannotBeOpened", {QStringLiteral("--forum"), QStringLiteral("https://bbs.example.org")}, ":65001",
     std::nullopt, platform::ExitNoDisplay,
     "stderr:quellon-online: cannot open the display (DISPLAY=:65001 WAYLAND_DISPLAY=(unset) "
     "QT_QPA_PLATFORM=(unset))\n"},
};

class ProgramStartTest : public ::testing::TestWithParam<StartCase> {};

}  // namespace

TEST_P(ProgramStartTest, EndsWithItsStatusAndSaysWhy)
{
    const StartCase& given = GetParam();
    // The temporary folder serves as both the configuration home and the runtime folder, so a run
    // never touches the user's own files.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The file is written only when a case gives content, under the same config folder that
    // XDG_CONFIG_HOME names below.
    if (given.file) {
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("config/quellon-online")));
        QFile file(home.filePath(QStringLiteral("config/quellon-online/quellon-online.conf")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(*given.file);
    }
    // All three display variables are removed first so the shell's own display never reaches the
    // program; only DISPLAY may come back, from the case.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    if (given.display)
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(given.display));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());

    QProcess program;
    program.setProcessEnvironment(environment);
    // The program's path comes from the QUELLON_ONLINE macro.
    program.start(QStringLiteral(QUELLON_ONLINE), given.arguments);
    ASSERT_TRUE(program.waitForFinished(ProcessLimitMilliseconds));

    // A crash would also give some exit code, so the exit status is checked separately from the
    // code.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "the program crashed";
    EXPECT_EQ(program.exitCode(), given.status);
    const QByteArray expected(given.output);
    const bool onStdout = expected.startsWith("stdout:");
    // Only the stream named by the prefix is read; text on the other one is not checked.
    const QByteArray printed = onStdout ? program.readAllStandardOutput() : program.readAllStandardError();
    EXPECT_TRUE(printed.contains(expected.mid(7))) << printed.toStdString();
    // For the no-display cases the reason must also be the very end of the output, so nothing may
    // be printed after it.
    if (given.status == platform::ExitNoDisplay) {
        EXPECT_TRUE(printed.endsWith(expected.mid(7))) << "the last line says why";
    }
}

// Each case becomes its own test named after the case, such as
// Program/ProgramStartTest.EndsWithItsStatusAndSaysWhy/Version.
INSTANTIATE_TEST_SUITE_P(Program, ProgramStartTest, ::testing::ValuesIn(StartCases),
                         [](const auto& info) { return std::string(info.param.name); });
