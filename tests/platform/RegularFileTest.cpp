// Files the programs read are regular files, opened without waiting on a
// FIFO that nobody writes to.
#include "platform/RegularFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// What the test puts at the path before reading it; Nothing leaves the path absent.
enum class Given { File, Fifo, Folder, LinkToFile, Nothing };

struct FileCase {
    const char* name;
    Given given;
    platform::Links links;
    const char* problem;  // the start of the problem; empty: the content is read
};

void PrintTo(const FileCase& given, std::ostream* out)
{
    *out << given.name;
}

// The size limit for every read. "content" is 7 bytes and fits; the size test writes exactly 8
// bytes and then 9.
constexpr qint64 MaxBytes = 8;

class RegularFileTest : public ::testing::TestWithParam<FileCase> {
protected:
    void write(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // The fixture is created anew for each case, so this folder is fresh each time and "named"
    // never exists from an earlier case.
    QTemporaryDir m_folder;
};

TEST_P(RegularFileTest, IsReadOnlyWhenItIsARegularFile)
{
    const FileCase& given = GetParam();
    const QString path = m_folder.filePath(QStringLiteral("named"));
    const QString target = m_folder.filePath(QStringLiteral("target"));
    switch (given.given) {
    case Given::File:
        write(path, "content");
        break;
    case Given::Fifo:
        // A FIFO with no writer: a plain open for reading would block until a writer appears, so
        // this case would hang unless readRegularFile refuses it first.
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        break;
    case Given::Folder:
        ASSERT_TRUE(QDir().mkdir(path));
        break;
    case Given::LinkToFile:
        write(target, "content");
        // On Unix QFile::link makes a symbolic link, so "named" points at "target".
        ASSERT_TRUE(QFile::link(target, path));
        break;
    case Given::Nothing:
        break;
    }

    const platform::Expected<QByteArray, QString> read = platform::readRegularFile(path, MaxBytes, given.links);

    // %1 stands for the path, so "%1 is a symbolic link" becomes "<folder>/named is a symbolic
    // link".
    const QString problem = QString::fromUtf8(given.problem).replace(QStringLiteral("%1"), path);
    if (problem.isEmpty()) {
        ASSERT_TRUE(read.has_value()) << read.error().toStdString();
        EXPECT_EQ(*read, QByteArray("content"));
    } else {
        ASSERT_FALSE(read.has_value());
        // Only the start is compared; for NoFile the message goes on after "cannot be read: " with
        // a reason the test does not fix.
        EXPECT_TRUE(read.error().startsWith(problem)) << read.error().toStdString();
    }
}

// Links::Refuse turns a symbolic link into an error and Follow reads through it. A FIFO and a
// folder are refused as not regular even with Follow.
INSTANTIATE_TEST_SUITE_P(
    Files, RegularFileTest,
    ::testing::Values(FileCase{"ARegularFile", Given::File, platform::Links::Refuse, ""},
                      FileCase{"AFifoIsRefusedWithoutWaiting", Given::Fifo, platform::Links::Follow,
                               "%1 is not a regular file"},
                      FileCase{"AFolder", Given::Folder, platform::Links::Follow, "%1 is not a regular file"},
                      FileCase{"ALinkTheUserMayMake", Given::LinkToFile, platform::Links::Follow, ""},
                      FileCase{"ALinkWhereNoneMayBe", Given::LinkToFile, platform::Links::Refuse,
                               "%1 is a symbolic link"},
                      FileCase{"NoFile", Given::Nothing, platform::Links::Follow,
                               "%1 cannot be read: "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RegularFileSize, AFileLargerThanAllowedIsNotRead)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("large"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(MaxBytes, 'x'));
    file.flush();
    // Exactly MaxBytes is allowed. The flush makes the 8 bytes visible to this read while the file
    // is still open.
    EXPECT_EQ(platform::readRegularFile(path, MaxBytes, platform::Links::Follow).value(), QByteArray(MaxBytes, 'x'));
    // One byte more, 9 in all, crosses the limit, and the error names the limit in bytes.
    file.write("y");
    file.close();
    const platform::Expected<QByteArray, QString> read = platform::readRegularFile(path, MaxBytes, platform::Links::Follow);
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error(), path + QStringLiteral(" is larger than 8 bytes"));
}

}  // namespace
