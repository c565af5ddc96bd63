// Storing, forgetting and reading a password through the keyring seam: the
// status each outcome ends with, the line the user reads, and the log.
#include "CapturedLog.h"
#include "FakePasswordStore.h"
#include "credentials/PasswordCommands.h"
#include "credentials/PasswordSource.h"
#include "platform/ExitStatus.h"

#include <gtest/gtest.h>

#include <optional>

using credentials::StoreOutcome;

namespace {

// The address appears word for word in expected messages and hints; changing it means changing
// those strings.
const QString Forum = QStringLiteral("http://127.0.0.1:8780");
// What the fake holds for the account before each row; storedAfter uses it to show nothing
// changed, and the log check looks for it.
const QString Secret = QStringLiteral("s3cret pass");

// LoginRead as the window reads, ServiceRead as the service does (it names
// its credential files when there is no keyring).
enum class Command { Store, Forget, LoginRead, ServiceRead };

// The outcome and detail the fake gives back instead of answering from what it holds.
struct Programmed {
    StoreOutcome outcome;
    const char* detail;
};

struct CommandCase {
    const char* name;
    Command command;
    const char* account;
    credentials::GivenPassword given;      // Store: what was read from the terminal or stdin
    std::optional<Programmed> keyring;     // the keyring's answer; none: it answers from what it holds
    // The exit status the command must end with.
    int status;
    const char* message;                   // a part of the line the user reads
    std::optional<QString> storedAfter;    // alice's password in the keyring afterwards
};

// Lets gtest show a row by its name alone.
void PrintTo(const CommandCase& given, std::ostream* out)
{
    *out << given.name;
}

// Its text, "no password was given", reappears at the end of the Store message, so storePassword
// passes the reason through.
const credentials::GivenPassword NoInput = platform::failure(QStringLiteral("no password was given"));
// Also searched for in the log, to prove a typed password is never logged.
const credentials::GivenPassword Typed = QStringLiteral("new password");

// A failing store or read ends with ExitKeyringLocked, the same status as a locked keyring. The
// login hint quotes the account for the shell, writing o'neil as 'o'\''neil'. An empty stored
// password and one of 4097 characters count as no stored password. ServiceRead differs from
// LoginRead only by the credential-file advice after the keyring message. In the last row, the
// control byte opening the keyring's words comes out as U+FFFD in the message.
const CommandCase CommandCases[] = {
    {"StoreKeepsThePasswordForTheForum", Command::Store, "alice", Typed, std::nullopt, platform::ExitNormal,
     "the password of alice on http://127.0.0.1:8780 is stored in the keyring", QStringLiteral("new password")},
    {"StoreWithoutAPasswordTouchesNothing", Command::Store, "alice", NoInput, std::nullopt,
     platform::ExitNoPasswordGiven, "nothing stored for alice on http://127.0.0.1:8780: no password was given", Secret},
    {"StoreIntoALockedKeyring", Command::Store, "alice", Typed,
     Programmed{StoreOutcome::Locked, "Cannot create an item in a locked collection"}, platform::ExitKeyringLocked,
     "the keyring is locked or refused access (Cannot create an item in a locked collection); unlock it and try again",
     Secret},
    {"StoreWithoutAKeyringService", Command::Store, "alice", Typed,
     Programmed{StoreOutcome::NoKeyring, "no D-Bus session bus"}, platform::ExitNoKeyring,
     "no keyring service is running (no D-Bus session bus); passwords are never stored in plain text", Secret},
    {"StoreIntoAKeyringThatFails", Command::Store, "alice", Typed,
     Programmed{StoreOutcome::Failed, "Object does not exist at path"}, platform::ExitKeyringLocked,
     "the keyring could not store the password of alice on http://127.0.0.1:8780 (Object does not exist at path)",
     Secret},

    {"ForgetRemovesThePassword", Command::Forget, "alice", {}, std::nullopt, platform::ExitNormal,
     "the password of alice on http://127.0.0.1:8780 is removed from the keyring", std::nullopt},
    {"ForgetAnUnknownAccount", Command::Forget, "bob", {}, std::nullopt, platform::ExitNoStoredPassword,
     "the keyring holds no password of bob on http://127.0.0.1:8780; nothing to forget", Secret},
    {"ForgetInALockedKeyring", Command::Forget, "alice", {},
     Programmed{StoreOutcome::Locked, "the entry is in a locked collection of the keyring"},
     platform::ExitKeyringLocked, "the keyring is locked or refused access (the entry is in a locked collection", Secret},
    {"ForgetWithoutAKeyringService", Command::Forget, "alice", {},
     Programmed{StoreOutcome::NoKeyring, "no Secret Service"}, platform::ExitNoKeyring,
     "no keyring service is running (no Secret Service)", Secret},

    {"LoginReadsThePassword", Command::LoginRead, "alice", {}, std::nullopt, platform::ExitNormal, "", Secret},
    {"LoginOfAnUnknownAccountSaysHowToStoreOne", Command::LoginRead, "bob", {}, std::nullopt,
     platform::ExitNoStoredPassword,
     "the keyring holds no password of bob on http://127.0.0.1:8780; store one with: quellon-online "
     "--forum http://127.0.0.1:8780 --store-password bob",
     Secret},
    {"TheHintQuotesAnAccountForTheShell", Command::LoginRead, "o'neil 会员", {}, std::nullopt,
     platform::ExitNoStoredPassword,
     "store one with: quellon-online --forum http://127.0.0.1:8780 --store-password 'o'\\''neil 会员'", Secret},
    {"LoginWithALockedKeyring", Command::LoginRead, "alice", {},
     Programmed{StoreOutcome::Locked, "the entry is in a locked collection of the keyring"},
     platform::ExitKeyringLocked, "unlock it and try again", Secret},
    {"LoginWithoutAKeyringService", Command::LoginRead, "alice", {},
     Programmed{StoreOutcome::NoKeyring, "the keyring did not answer within 60 s"}, platform::ExitNoKeyring,
     "no keyring service is running (the keyring did not answer within 60 s)", Secret},
    {"TheServiceWithoutAKeyringServiceNamesItsCredentials", Command::ServiceRead, "alice", {},
     Programmed{StoreOutcome::NoKeyring, "no D-Bus session bus"}, platform::ExitNoKeyring,
     "no keyring service is running (no D-Bus session bus); passwords are never stored in plain text; without a "
     "keyring, give the service the password as the systemd credential alice "
     "(LoadCredentialEncrypted=alice:FILE or LoadCredential=alice:FILE), which it reads from $CREDENTIALS_DIRECTORY",
     Secret},
    {"LoginWithAnEmptyStoredPassword", Command::LoginRead, "empty", {}, std::nullopt, platform::ExitNoStoredPassword,
     "the keyring holds no usable password of empty on http://127.0.0.1:8780 (it is empty); store one with: "
     "quellon-online --forum http://127.0.0.1:8780 --store-password empty",
     Secret},
    {"LoginWithAnOverlongStoredPassword", Command::LoginRead, "huge", {}, std::nullopt, platform::ExitNoStoredPassword,
     "(it is longer than 4096 characters); store one with", Secret},
    {"TheKeyringsWordsCannotRewriteTheTerminal", Command::LoginRead, "alice", {},
     Programmed{StoreOutcome::Failed, "\x1b[2Jgone"}, platform::ExitKeyringLocked,
     "could not read the password of alice on http://127.0.0.1:8780 (\uFFFD[2Jgone)", Secret},
};

class PasswordCommandsTest : public ::testing::TestWithParam<CommandCase> {
protected:
    PasswordCommandsTest()
    {
        // Seeds three accounts: one with Secret, one empty and one of 4097 characters, one past
        // the 4096 limit.
        m_store.passwords = {{QStringLiteral("alice"), Secret},
                             {QStringLiteral("empty"), QString()},
                             {QStringLiteral("huge"), QString(4097, QLatin1Char('x'))}};
        // The programmed answer is set in the constructor, before run sends the command's request.
        if (const std::optional<Programmed>& keyring = GetParam().keyring)
            m_store.answerNextWith(keyring->outcome, QString::fromUtf8(keyring->detail));
    }

    // Runs the case's command; the read password lands in *password.
    credentials::CommandOutcome run(std::optional<QString>* password)
    {
        const CommandCase& given = GetParam();
        const QString account = QString::fromUtf8(given.account);
        // Store and Forget return at once; both reads fall through to the shared read below.
        switch (given.command) {
        case Command::Store:
            return credentials::storePassword(m_store, account, Forum, given.given);
        case Command::Forget:
            return credentials::forgetPassword(m_store, account, Forum);
        case Command::LoginRead:
        case Command::ServiceRead:
            break;
        }
        // ServiceRead adds credentialFileAdvice(account) to the failure's words, LoginRead adds
        // nothing; the call is otherwise the same.
        credentials::LoginPassword read = credentials::readLoginPassword(
            m_store, account, Forum,
            given.command == Command::ServiceRead ? credentials::credentialFileAdvice(account) : QString());
        // A failed read's CommandOutcome is returned as it is.
        if (!read)
            return read.error();
        *password = *read;
        // A read that works ends with ExitNormal and an empty message; the test then checks only
        // the log line's count and type.
        return credentials::CommandOutcome{platform::ExitNormal, {}};
    }

    // Holds the passwords by account; storedAfter is checked against it after each row.
    testing_support::FakePasswordStore m_store;
};

}  // namespace

TEST_P(PasswordCommandsTest, EndsWithItsStatusSaysWhyAndLogsIt)
{
    const CommandCase& given = GetParam();
    const testing_support::CapturedLog log;
    // Stays nullopt unless a read succeeds.
    std::optional<QString> password;
    const credentials::CommandOutcome outcome = run(&password);

    EXPECT_EQ(outcome.exitStatus, given.status);
    EXPECT_TRUE(outcome.message.contains(QString::fromUtf8(given.message))) << outcome.message.toStdString();
    // The message must be one line.
    EXPECT_FALSE(outcome.message.contains(QLatin1Char('\n'))) << "one line";
    const auto alice = m_store.passwords.find(QStringLiteral("alice"));
    // storedAfter nullopt means the account must be gone from the store, as after a working
    // Forget.
    EXPECT_EQ(alice == m_store.passwords.end() ? std::nullopt : std::optional<QString>(alice->second),
              given.storedAfter);
    if (given.command == Command::LoginRead || given.command == Command::ServiceRead) {
        // Only a read that ends with ExitNormal hands back Secret.
        EXPECT_EQ(password, given.status == platform::ExitNormal ? std::optional<QString>(Secret) : std::nullopt);
    }

    const QStringList lines = log.linesWith(QStringLiteral("quellon.credentials: "));
    // Exactly one line under the credentials category per command, success included.
    ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
    // An empty message would match any line's end, so only messages with text are compared.
    if (!outcome.message.isEmpty()) {
        EXPECT_TRUE(lines[0].endsWith(outcome.message)) << lines[0].toStdString();
    }
    // A failure ends the program: it is logged as an error (priority 3 in the journal).
    EXPECT_EQ(log.types()[log.lines().indexOf(lines[0])], given.status == platform::ExitNormal ? QtInfoMsg : QtCriticalMsg);
    // No line may hold the stored or the typed password.
    for (const QString& line : log.lines()) {
        EXPECT_FALSE(line.contains(Secret)) << "the password was logged";
        EXPECT_FALSE(line.contains(QStringLiteral("new password"))) << "the password was logged";
    }
}

// Each instance is named after its row.
INSTANTIATE_TEST_SUITE_P(Keyring, PasswordCommandsTest, ::testing::ValuesIn(CommandCases),
                         [](const auto& info) { return std::string(info.param.name); });

// After a refused login the user is sent to where the wrong password is.
TEST(PasswordSource, TheAdviceAfterARefusalNamesWhereThePasswordCameFrom)
{
    struct AdviceCase {
        credentials::PasswordOrigin origin;
        const char* advice;
    };
    // For the keyring the advice quotes the account for the shell; for a credential file it names
    // only the credential and leaves the account out.
    const AdviceCase cases[] = {
        {{.source = credentials::PasswordSource::Keyring, .forum = Forum},
         "store the account's right password in the keyring: quellon-online --forum http://127.0.0.1:8780 "
         "--store-password 'o'\\''neil'"},
        {{.source = credentials::PasswordSource::CredentialFile, .credentialName = QStringLiteral("oneil")},
         "put the account's right password in its credential oneil (LoadCredentialEncrypted=oneil:FILE or "
         "LoadCredential=oneil:FILE) and restart the service"},
    };
    for (const AdviceCase& given : cases) {
        // The advice must match exactly, word for word.
        EXPECT_EQ(credentials::rightPasswordAdvice(given.origin, QStringLiteral("o'neil")),
                  QString::fromUtf8(given.advice));
    }
}
