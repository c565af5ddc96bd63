// A password from the credential file systemd hands the service: what is
// read, what is refused unread, and what the service then says.
#include "CapturedLog.h"
#include "credentials/CredentialFile.h"
#include "credentials/CredentialName.h"
#include "credentials/PasswordCommands.h"
#include "platform/ExitStatus.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using credentials::CredentialFileOutcome;

namespace {

// The password was read: no failure.
constexpr std::nullopt_t Read = std::nullopt;

// Turns a read result into the table's outcome column: a read password gives nullopt, the same
// value as Read, and a failure gives its outcome, so one EXPECT_EQ covers both kinds of row.
std::optional<CredentialFileOutcome> outcomeOf(const credentials::CredentialFilePassword& result)
{
    return result ? std::nullopt : std::optional(result.error().outcome);
}

// Gives the failure's detail, or an empty string when the password was read, so the detail checks
// below can run on every row.
QString detailOf(const credentials::CredentialFilePassword& result)
{
    return result ? QString() : result.error().detail;
}

// One row of the table; the account is both the file's name inside the folder and the name handed
// to readCredentialFile.
struct FileCase {
    const char* name;
    const char* account;
    std::optional<QByteArray> content;  // none: no file
    // Set with chmod after the file is written; unused when content is none.
    mode_t mode;
    // Read (nullopt) when the password must come back, else the kind of failure expected.
    std::optional<CredentialFileOutcome> outcome;
    const char* password;  // when Read
    const char* detail;    // a part of the detail otherwise
};

// Lets gtest show a row by its name alone instead of dumping the struct's bytes.
void PrintTo(const FileCase& given, std::ostream* out)
{
    *out << given.name;
}

// Exactly 4096 bytes. TheLongestPassword reads these bytes plus a line end, and TooLong refuses
// 4097 bytes plus a line end, so together they pin the limit to the password's length after its
// line end is stripped.
const QByteArray Longest(4096, 'x');

// Rows fall in three groups: files that are read, modes that let the group or others read or write
// (Unsafe), and names or contents that give Missing or Unusable. "s3cret\n\n" reads as "s3cret\n":
// only one trailing line end goes. 0400 is accepted as well as 0600. For ".." and "../alice" no
// file is written, and the outcome is Missing with a detail saying the name cannot name a file.
const FileCase FileCases[] = {
    {"OneLineEndIsStripped", "alice", QByteArray("s3cret pass\n"), 0600, Read, "s3cret pass", ""},
    {"AWindowsLineEndIsStripped", "alice", QByteArray("s3cret\r\n"), 0400, Read, "s3cret", ""},
    {"OnlyOneLineEndIsStripped", "alice", QByteArray("s3cret\n\n"), 0600, Read, "s3cret\n", ""},
    {"WithoutALineEnd", "测试会员", QByteArray("密码 pw"), 0400, Read, "密码 pw", ""},
    {"TheLongestPassword", "alice", Longest + '\n', 0600, Read, Longest.constData(), ""},

    {"ReadableByOthers", "alice", QByteArray("s3cret\n"), 0644, CredentialFileOutcome::Unsafe, "",
     "is refused: other users may read or change it (mode 0644; make it 0600 or 0400)"},
    {"ReadableByTheGroup", "alice", QByteArray("s3cret\n"), 0640, CredentialFileOutcome::Unsafe, "", "(mode 0640;"},
    {"WritableByOthers", "alice", QByteArray("s3cret\n"), 0602, CredentialFileOutcome::Unsafe, "", "(mode 0602;"},

    {"NoFile", "bob", std::nullopt, 0600, CredentialFileOutcome::Missing, "", "there is no file"},
    {"ANameThatLeavesTheFolder", "../alice", std::nullopt, 0600, CredentialFileOutcome::Missing, "",
     "the account name cannot name a file"},
    {"TheFolderItself", "..", std::nullopt, 0600, CredentialFileOutcome::Missing, "", "cannot name a file"},
    {"Empty", "alice", QByteArray("\n"), 0600, CredentialFileOutcome::Unusable, "", "is empty"},
    {"TooLong", "alice", Longest + "x\n", 0600, CredentialFileOutcome::Unusable, "", "holds more than 4096 bytes"},
    {"NotUtf8", "alice", QByteArray("\xff\xfe pass\n"), 0600, CredentialFileOutcome::Unusable, "", "is not UTF-8 text"},
};

class CredentialFileTest : public ::testing::TestWithParam<FileCase> {
protected:
    // Writes first and sets the mode afterwards with chmod, so read-only modes such as 0400 do not
    // stop the write and the umask cannot change the mode under test.
    void write(const QString& account, const QByteArray& content, mode_t mode)
    {
        QFile file(path(account));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        ASSERT_EQ(::chmod(QFile::encodeName(file.fileName()).constData(), mode), 0);
    }
    // The account is joined onto the folder as given, so "../alice" would point outside it; those
    // rows never write a file.
    QString path(const QString& account) const { return m_folder.filePath(account); }

    // Each test gets its own folder, removed with its contents when the fixture is destroyed.
    QTemporaryDir m_folder;
};

TEST_P(CredentialFileTest, ReadsOrRefusesWithItsReason)
{
    const FileCase& given = GetParam();
    // Rows whose content is none leave the folder empty, which is what the Missing rows need.
    if (given.content)
        write(QString::fromUtf8(given.account), *given.content, given.mode);

    const credentials::CredentialFilePassword result =
        credentials::readCredentialFile(m_folder.path(), QString::fromUtf8(given.account));

    // Streaming the detail shows why when the outcome differs.
    EXPECT_EQ(outcomeOf(result), given.outcome) << detailOf(result).toStdString();
    // value_or gives an empty string on failure, so a refused row also proves no password came
    // back with the error.
    EXPECT_EQ(result.value_or(QString()), given.outcome == Read ? QString::fromUtf8(given.password) : QString());
    // The detail only has to contain the row's fragment, so a row can pin a whole sentence or just
    // "(mode 0640;".
    EXPECT_TRUE(detailOf(result).contains(QString::fromUtf8(given.detail))) << detailOf(result).toStdString();
    // Rows whose file holds "s3cret" prove that no refusal quotes the file's contents.
    EXPECT_FALSE(detailOf(result).contains(QStringLiteral("s3cret"))) << "the password is in the detail";
}

// The lambda names each instance after its row, so row names must be unique and use only letters,
// digits and underscores as gtest requires.
INSTANTIATE_TEST_SUITE_P(Files, CredentialFileTest, ::testing::ValuesIn(FileCases),
                         [](const auto& info) { return std::string(info.param.name); });

using CredentialFileRefusal = CredentialFileTest;

// The link sits in the folder and points at a proper 0600 file in the same folder, yet it is still
// Unsafe: what counts is the entry under the account's name, not its target.
TEST_F(CredentialFileRefusal, ASymbolicLinkIsRefused)
{
    write(QStringLiteral("elsewhere"), "s3cret\n", 0600);
    ASSERT_TRUE(QFile::link(path(QStringLiteral("elsewhere")), path(QStringLiteral("alice"))));
    const auto result = credentials::readCredentialFile(m_folder.path(), QStringLiteral("alice"));
    EXPECT_EQ(outcomeOf(result), CredentialFileOutcome::Unsafe);
    // endsWith pins the reason as the last words of the detail.
    EXPECT_TRUE(detailOf(result).endsWith(QStringLiteral("is a symbolic link"))) << detailOf(result).toStdString();
}

// A directory under the account's name is Unsafe, not Missing.
TEST_F(CredentialFileRefusal, AFolderIsNoCredential)
{
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("alice")));
    ::chmod(QFile::encodeName(path(QStringLiteral("alice"))).constData(), 0700);
    const auto result = credentials::readCredentialFile(m_folder.path(), QStringLiteral("alice"));
    EXPECT_EQ(outcomeOf(result), CredentialFileOutcome::Unsafe);
    EXPECT_TRUE(detailOf(result).endsWith(QStringLiteral("alice is not a regular file")))
        << detailOf(result).toStdString();
}

TEST_F(CredentialFileRefusal, AFileOfAnotherUserIsRefused)
{
    write(QStringLiteral("alice"), "s3cret\n", 0600);
    // chown to another user works only as root, so otherwise the test is skipped, not failed;
    // gid_t(-1) leaves the group as it is.
    if (::chown(QFile::encodeName(path(QStringLiteral("alice"))).constData(), 65534, gid_t(-1)) != 0)
        GTEST_SKIP() << "only root can give the file to another user";
    const auto result = credentials::readCredentialFile(m_folder.path(), QStringLiteral("alice"));
    EXPECT_EQ(outcomeOf(result), CredentialFileOutcome::Unsafe);
    // The detail names the owner by numeric id.
    EXPECT_TRUE(
        detailOf(result).contains(QStringLiteral("it belongs to user 65534, not to the user the service runs as")))
        << detailOf(result).toStdString();
}

// The folder $CREDENTIALS_DIRECTORY names is checked as its files are.
struct FolderCase {
    const char* name;
    mode_t mode;
    uid_t owner;   // the test's own user when ~0
    bool linked;   // the folder is reached through a symbolic link
    // Read (nullopt) when the file inside must be read, else the failure expected.
    std::optional<CredentialFileOutcome> outcome;
    const char* detail;
};

void PrintTo(const FolderCase& given, std::ostream* out)
{
    *out << given.name;
}

// Mine means the test never calls chown, so the folder stays the test user's.
constexpr uid_t Mine = uid_t(-1);
constexpr uid_t Nobody = 65534;

// A folder may be read-only (0500) or readable by others (0755) and still be used; any write right
// for the group (0770) or others (0777) refuses it. %1 in a detail is the path as passed in,
// filled in by the test.
const FolderCase FolderCases[] = {
    {"Private", 0700, Mine, false, Read, ""},
    {"ReadOnlyAsSystemdMakesIt", 0500, Mine, false, Read, ""},
    {"ReadableByOthers", 0755, Mine, false, Read, ""},
    {"WritableByEveryone", 0777, Mine, false, CredentialFileOutcome::Unsafe,
     "$CREDENTIALS_DIRECTORY is refused: other users may write into the folder %1 (mode 0777)"},
    {"WritableByTheGroup", 0770, Mine, false, CredentialFileOutcome::Unsafe, "(mode 0770)"},
    {"ASymbolicLink", 0700, Mine, true, CredentialFileOutcome::Unsafe,
     "$CREDENTIALS_DIRECTORY is refused: the folder %1 is a symbolic link"},
    {"AnotherUsersFolder", 0755, Nobody, false, CredentialFileOutcome::Unsafe,
     "$CREDENTIALS_DIRECTORY is refused: the folder %1 belongs to user 65534, not to root or the user the program "
     "runs as"},
};

class CredentialFolderTest : public ::testing::TestWithParam<FolderCase> {
protected:
    // Holds the credentials folder and, for linked rows, the link beside it.
    QTemporaryDir m_parent;
};

TEST_P(CredentialFolderTest, IsTrustedOnlyWhenNoOtherUserCanChangeIt)
{
    const FolderCase& given = GetParam();
    const QString real = m_parent.filePath(QStringLiteral("credentials"));
    ASSERT_TRUE(QDir().mkdir(real));
    QFile file(real + QStringLiteral("/alice"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("s3cret\n");
    file.close();
    // The file itself is owner-only, so the folder's owner, mode and link alone decide each row.
    ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // chown runs before chmod, and only for rows that ask for another owner.
    if (given.owner != Mine && ::chown(QFile::encodeName(real).constData(), given.owner, gid_t(-1)) != 0)
        GTEST_SKIP() << "only root can give the folder to another user";
    // The mode is set only after the file is written, since 0500 would forbid creating it.
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), given.mode), 0);
    QString named = real;
    // For a linked row the path handed in is the link, so %1 expands to the link's path, not the
    // real folder.
    if (given.linked) {
        named = m_parent.filePath(QStringLiteral("link"));
        ASSERT_TRUE(QFile::link(real, named));
    }

    // The folder's mode is put back right after the call, while 0500 would still stop the file in
    // it from being removed.
    const auto result = credentials::readCredentialFile(named, QStringLiteral("alice"));
    ::chmod(QFile::encodeName(real).constData(), 0700);  // lets the temporary folder go

    EXPECT_EQ(outcomeOf(result), given.outcome) << detailOf(result).toStdString();
    // The message must quote the path exactly as given, link or not.
    EXPECT_TRUE(detailOf(result).contains(QString::fromUtf8(given.detail).replace(QStringLiteral("%1"), named)))
        << detailOf(result).toStdString();
    EXPECT_EQ(result.value_or(QString()), given.outcome == Read ? QStringLiteral("s3cret") : QString());
}

INSTANTIATE_TEST_SUITE_P(Folders, CredentialFolderTest, ::testing::ValuesIn(FolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What the service makes of it: the status it ends with and one log line.
TEST_F(CredentialFileRefusal, TheServiceSaysHowToGiveAMissingCredential)
{
    // A 0644 file gives the refused row below; its message says the credential is not used rather
    // than missing.
    write(QStringLiteral("loose"), "s3cret\n", 0644);
    // account is the login name, credential the file name under the folder.
    struct Expected {
        const char* account;
        const char* credential;
        int status;
        const char* message;
    };
    // When account and credential differ, the message adds "(credential NAME)"; when the account
    // itself cannot be a credential name, the advice explains how to name one instead of offering
    // LoadCredential lines.
    const Expected cases[] = {
        {"bob", "bob", platform::ExitNoStoredPassword,
         "no credential holds the password of bob (there is no file %1/bob); give it to the service with "
         "LoadCredentialEncrypted=bob:FILE or LoadCredential=bob:FILE"},
        {"测试会员", "ceshi-member", platform::ExitNoStoredPassword,
         "no credential holds the password of 测试会员 (credential ceshi-member) (there is no file %1/ceshi-member); "
         "give it to the service with LoadCredentialEncrypted=ceshi-member:FILE or "
         "LoadCredential=ceshi-member:FILE"},
        {"测试会员", "测试会员", platform::ExitNoStoredPassword,
         "no credential holds the password of 测试会员 (there is no file %1/测试会员); 测试会员 cannot be a systemd "
         "credential's name (a credential name holds only ASCII letters, digits, '_', '-' and '.'), so name one "
         "for it: --account 测试会员=NAME or the line \"测试会员 NAME\" in the accounts file, with systemd-creds "
         "encrypt --name=NAME and LoadCredentialEncrypted=NAME:FILE"},
        {"loose", "loose", platform::ExitNoStoredPassword, "the credential of loose is not used: %1/loose is refused"},
    };
    for (const Expected& expected : cases) {
        // A fresh capture per row, so each read's log lines are counted alone.
        const testing_support::CapturedLog log;
        const credentials::LoginPassword read = credentials::readCredentialPassword(
            m_folder.path(), QString::fromUtf8(expected.account), QString::fromUtf8(expected.credential));
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().exitStatus, expected.status);
        // %1 becomes the folder's path.
        const QString message = QString::fromUtf8(expected.message).arg(m_folder.path());
        // startsWith lets the message go on after the expected part, as the refused row does with
        // its detail.
        EXPECT_TRUE(read.error().message.startsWith(message)) << read.error().message.toStdString();
        const QStringList lines = log.linesWith(QStringLiteral("quellon.credentials: "));
        // Each failed read logs exactly one line under the credentials category.
        ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
        // The log line ends with the returned message, so the journal and the caller see the same
        // words.
        EXPECT_TRUE(lines[0].endsWith(read.error().message));
    }
}

// The file is named for the credential, not the account, and the success is logged once, naming
// both.
TEST_F(CredentialFileRefusal, AnAccountReadsTheCredentialNamedForIt)
{
    write(QStringLiteral("ceshi-member"), "ceshi123\n", 0400);
    const testing_support::CapturedLog log;
    const credentials::LoginPassword read =
        credentials::readCredentialPassword(m_folder.path(), QStringLiteral("测试会员"), QStringLiteral("ceshi-member"));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, QStringLiteral("ceshi123"));
    EXPECT_EQ(log.linesWith(QStringLiteral("the password of 测试会员 (credential ceshi-member) is read")).size(), 1);
}

// systemd 252's credential names, as systemd-creds encrypt --name= takes them,
// narrowed to the characters that need no quoting in a unit or a shell.
TEST(CredentialName, TakesAsciiLettersDigitsAndThreeMarks)
{
    // The rows bound names at 255 characters, refuse empty, "." and "..", non-ASCII text and the
    // marks ':', '/', ' ' and '=', and accept a leading dot.
    const std::pair<QString, bool> cases[] = {
        {QStringLiteral("alice"), true},
        {QStringLiteral("ceshi-member_2.pw"), true},
        {QStringLiteral(".hidden"), true},
        {QString(255, QLatin1Char('x')), true},
        {QString(256, QLatin1Char('x')), false},
        {QString(), false},
        {QStringLiteral("."), false},
        {QStringLiteral(".."), false},
        {QStringLiteral("测试会员"), false},
        {QStringLiteral("a:b"), false},
        {QStringLiteral("a/b"), false},
        {QStringLiteral("a b"), false},
        {QStringLiteral("a=b"), false},
    };
    // has_value() stands for the name being accepted.
    for (const auto& [name, usable] : cases)
        EXPECT_EQ(credentials::checkCredentialName(name).has_value(), usable) << name.toStdString();
}

}  // namespace
