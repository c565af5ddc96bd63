// Reading the password for --store-password: one line from a file or pipe, and from
// a terminal with its echo switched off and on again.
#include "credentials/PasswordInput.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QTemporaryFile>

#include <chrono>
#include <fcntl.h>
#include <optional>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

struct InputCase {
    const char* name;
    QByteArray input;
    std::optional<QString> password;  // none: refused
    const char* problem;              // a part of why, when refused
};

void PrintTo(const InputCase& given, std::ostream* out)
{
    *out << given.name;
}

const InputCase InputCases[] = {
    {"ALine", "s3cret\n", QStringLiteral("s3cret"), ""},
    {"ALineWithCrLf", "s3cret\r\n", QStringLiteral("s3cret"), ""},
    {"NoLineEnd", "s3cret", QStringLiteral("s3cret"), ""},
    {"OnlyTheFirstLine", "first\nsecond\n", QStringLiteral("first"), ""},
    {"BlanksAreKept", "  pass word \n", QStringLiteral("  pass word "), ""},
    {"ChineseText", "密码123\n", QStringLiteral("密码123"), ""},
    {"TheLongestPassword", QByteArray(4096, 'x') + "\r\n", QString(4096, QLatin1Char('x')), ""},
    {"NothingAtAll", "", std::nullopt, "no password was given"},
    {"AnEmptyLine", "\r\n", std::nullopt, "no password was given"},
    {"OneByteTooLong", QByteArray(4097, 'x') + "\n", std::nullopt, "the password is longer than 4096 bytes"},
    {"AFileWithoutLines", QByteArray(100000, 'x'), std::nullopt, "the password is longer than 4096 bytes"},
    {"NotUtf8", "\xff\xfe\xfd\n", std::nullopt, "the password is not UTF-8 text"},
};

class PasswordFromStandardInput : public ::testing::TestWithParam<InputCase> {};

// The prompt's pipe: what the reader wrote to it.
QByteArray drain(int fd)
{
    QByteArray all;
    char chunk[256];
    for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) > 0;)
        all.append(chunk, got);
    return all;
}

}  // namespace

TEST_P(PasswordFromStandardInput, TakesOneLineOrSaysWhyNot)
{
    const InputCase& given = GetParam();
    // Standard input redirected from a file (a pipe reads the same way).
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    ASSERT_EQ(file.write(given.input), given.input.size());
    ASSERT_TRUE(file.flush());
    const int input = ::open(file.fileName().toLocal8Bit().constData(), O_RDONLY);
    ASSERT_GE(input, 0);
    int prompt[2];
    ASSERT_EQ(pipe2(prompt, O_NONBLOCK), 0);

    const credentials::GivenPassword read = credentials::readPassword(input, prompt[1], QStringLiteral("Password: "));
    ::close(input);

    if (given.password) {
        ASSERT_TRUE(read) << read.error().toStdString();
        EXPECT_EQ(*read, *given.password);
    } else {
        ASSERT_FALSE(read);
        EXPECT_TRUE(read.error().contains(QString::fromUtf8(given.problem))) << read.error().toStdString();
    }
    EXPECT_EQ(drain(prompt[0]), QByteArray()) << "no prompt when nobody types";
    ::close(prompt[0]);
    ::close(prompt[1]);
}

INSTANTIATE_TEST_SUITE_P(Input, PasswordFromStandardInput, ::testing::ValuesIn(InputCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A pseudo-terminal stands for the user's terminal: what the user types
// goes into its controller side, the echo comes back out of it.
TEST(PasswordFromATerminal, IsReadWithoutEchoAndTheEchoComesBack)
{
    const int controller = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(controller, 0);
    ASSERT_EQ(grantpt(controller), 0);
    ASSERT_EQ(unlockpt(controller), 0);
    const int terminal = ::open(ptsname(controller), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    int prompt[2];
    ASSERT_EQ(pipe2(prompt, O_NONBLOCK), 0);

    // The user types once the echo is off, as switching it off drops what
    // was typed before. The wait is bounded, so a reader that never switches
    // it off fails instead of hanging.
    std::thread user([&] {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        struct termios settings {};
        while (std::chrono::steady_clock::now() < giveUp && tcgetattr(terminal, &settings) == 0
               && (settings.c_lflag & ECHO))
            std::this_thread::yield();
        const QByteArray typed("typed secret\n");
        ASSERT_EQ(::write(controller, typed.constData(), size_t(typed.size())), typed.size());
    });
    const credentials::GivenPassword read = credentials::readPassword(terminal, prompt[1], QStringLiteral("Password: "));
    user.join();

    EXPECT_EQ(read.value_or(QString()), QStringLiteral("typed secret"));
    EXPECT_EQ(drain(prompt[0]), QByteArray("Password: \n")) << "the prompt, and the line end the echo left out";
    struct termios after {};
    ASSERT_EQ(tcgetattr(terminal, &after), 0);
    EXPECT_TRUE(after.c_lflag & ECHO) << "the echo is on again";
    const int flags = fcntl(controller, F_GETFL);
    ASSERT_EQ(fcntl(controller, F_SETFL, flags | O_NONBLOCK), 0);
    EXPECT_FALSE(drain(controller).contains("secret")) << "the password was echoed";

    ::close(prompt[0]);
    ::close(prompt[1]);
    ::close(terminal);
    ::close(controller);
}
