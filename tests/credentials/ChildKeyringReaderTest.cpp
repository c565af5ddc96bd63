// The parent's side of the child keyring reader against children that answer
// well, badly or not at all. This program is its own child: started as a
// keyring reader, it plays the part the account's name gives it instead of
// asking a keyring.
#include "credentials/ChildKeyringReader.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

// The child writes its answer to descriptor 3, not to stdout. send() tries a single write and ends
// the child at once with status 1 if fewer bytes went out.
constexpr int AnswerDescriptor = 3;

void send(const std::string& bytes)
{
    if (write(AnswerDescriptor, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        std::_Exit(1);
}

// The outcome byte of an answer with a password: the failures' outcomes start at 1.
constexpr char PasswordRead = 0;

// Prefixes the text with its byte length as four little-endian bytes. "pw 密码" is 9 bytes in UTF-8
// (3 for "pw ", 3 for each character), so it goes out as 09 00 00 00 followed by those bytes.
std::string field(const std::string& text)
{
    const auto length = static_cast<uint32_t>(text.size());
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[size_t(i)] = char((length >> (8 * i)) & 0xff);
    return bytes + text;
}

// The child's parts, by account name.
int playChild(const std::string& part)
{
    // Each part is one way of answering: a well-formed password or Locked answer, bytes that are
    // no answer, an outcome byte followed by only 2 of a length's 4 bytes, output without end, no
    // output until a signal, or an abort.
    if (part == "stored")
        send(std::string(1, PasswordRead) + field("") + field("pw 密码"));
    else if (part == "locked")
        send(std::string(1, char(credentials::StoreOutcome::Locked)) + field("the collection is locked") + field(""));
    else if (part == "garbage")
        send("not an answer");
    else if (part == "cut-short")
        send(std::string(1, PasswordRead) + field("").substr(0, 2));
    else if (part == "endless")
        for (;;)
            send(std::string(4096, 'x'));
    else if (part == "silent")
        pause();
    else if (part == "crash")
        std::abort();
    // Parts that get here end with status 0, which the garbage and cut-short rows expect in their
    // detail.
    return 0;
}

// The password was read: no failure.
constexpr std::nullopt_t Read = std::nullopt;

struct ChildCase {
    const char* part;
    std::optional<credentials::StoreOutcome> outcome;
    const char* detail;
    const char* password;
};

void PrintTo(const ChildCase& row, std::ostream* out)
{
    *out << row.part;
}

// The expected details tell the endings apart: status 0 for a child that exits, signal 9 for the
// endless writer, signal 6 for the abort. The silent child, which never ends by itself, is
// reported as NoKeyring after the timeout.
const ChildCase ChildCases[] = {
    {"stored", Read, "", "pw 密码"},
    {"locked", credentials::StoreOutcome::Locked, "the collection is locked", ""},
    {"garbage", credentials::StoreOutcome::Failed, "the keyring reader ended without an answer (exit status 0)", ""},
    {"cut-short", credentials::StoreOutcome::Failed, "the keyring reader ended without an answer (exit status 0)", ""},
    {"endless", credentials::StoreOutcome::Failed, "the keyring reader ended without an answer (signal 9)", ""},
    {"crash", credentials::StoreOutcome::Failed, "the keyring reader ended without an answer (signal 6)", ""},
    {"silent", credentials::StoreOutcome::NoKeyring, "the keyring reader did not answer within 0.3 s", ""},
};

class ChildKeyringReader : public ::testing::TestWithParam<ChildCase> {};

}  // namespace

TEST_P(ChildKeyringReader, TellsWhatTheChildAnsweredAndNeverWaitsLonger)
{
    const ChildCase& row = GetParam();
    // The 300 ms limit is the "0.3 s" in the silent row's detail.
    credentials::ChildKeyringReader reader(QStringLiteral("http://forum.test"), std::chrono::milliseconds(300));
    const credentials::StoredPassword result = reader.read(QString::fromLatin1(row.part));
    // A true result holds the password; otherwise error() carries the outcome and detail, so each
    // check falls back to a neutral value on the side that does not apply.
    EXPECT_EQ(result ? std::nullopt : std::optional(result.error().outcome), row.outcome);
    EXPECT_EQ(result ? QString() : result.error().detail, QString::fromUtf8(row.detail));
    EXPECT_EQ(result.value_or(QString()), QString::fromUtf8(row.password));
}

INSTANTIATE_TEST_SUITE_P(Children, ChildKeyringReader, ::testing::ValuesIn(ChildCases),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "cut-short" becomes "cutshort".
                             std::string name = info.param.part;
                             std::erase(name, '-');
                             return name;
                         });

int main(int argc, char* argv[])
{
    // This runs before any Qt or gtest setup, so a child started as a keyring reader only plays
    // its part. With exactly four arguments, argv[2] picks the part; any other count returns 64.
    if (credentials::isKeyringReaderRun(argc, argv))
        return argc == 4 ? playChild(argv[2]) : 64;
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
