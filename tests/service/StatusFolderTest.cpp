// The folder of the status file is the service user's own and private, and
// nothing planted in it redirects what the service writes.
#include "CapturedLog.h"
#include "service/StatusFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A fixed instant passed to readStatusFiles.
const QDateTime Now = QDateTime(QDate(2026, 12, 17), QTime(12, 0), Qt::UTC);

// How the folder is prepared before the service opens it.
enum class Given { Nothing, FolderOfMode, FolderOfNobody, LinkToAPrivateFolder };

struct FolderCase {
    const char* name;
    Given given;
    mode_t mode;
    const char* problem;  // empty: the folder is used, and is then 0700
};

// Lets gtest print each case by its name.
void PrintTo(const FolderCase& given, std::ostream* out)
{
    *out << given.name;
}

// 0755, the mode the name ties to systemd, is accepted and tightened. Any group or other write
// bit, sticky or not, is refused, as are another owner and a symbolic link. %1 stands for the
// folder's path.
const FolderCase FolderCases[] = {
    {"Missing", Given::Nothing, 0, ""},
    {"PrivateAlready", Given::FolderOfMode, 0700, ""},
    {"ReadableByOthersAsSystemdMakesIt", Given::FolderOfMode, 0755, ""},
    {"WritableByEveryone", Given::FolderOfMode, 0777, "other users may write into the folder %1 (mode 0777)"},
    {"WritableByTheGroup", Given::FolderOfMode, 0770, "other users may write into the folder %1 (mode 0770)"},
    {"SharedAndSticky", Given::FolderOfMode, 01777, "other users may write into the folder %1 (mode 1777)"},
    {"OfAnotherUser", Given::FolderOfNobody, 0700,
     "the folder %1 belongs to user 65534, not to the user the program runs as"},
    {"ASymbolicLink", Given::LinkToAPrivateFolder, 0700, "the folder %1 is a symbolic link"},
};

class StatusFolderTest : public ::testing::TestWithParam<FolderCase> {
protected:
    // The folder the test prepares; elsewhere serves only as a link's target.
    QString folder() const { return m_runtime.filePath(QStringLiteral("quellon-onlined")); }
    QString elsewhere() const { return m_runtime.filePath(QStringLiteral("elsewhere")); }

    QTemporaryDir m_runtime;
};

TEST_P(StatusFolderTest, IsUsedOnlyWhenItIsTheUsersOwnAndPrivate)
{
    const FolderCase& given = GetParam();
    const QByteArray path = QFile::encodeName(folder());
    switch (given.given) {
    case Given::Nothing:
        break;
    case Given::FolderOfMode:
        // mkdir's mode is cut by the umask (0777 under umask 022 would become 0755), so chmod sets
        // the exact bits afterwards.
        ASSERT_EQ(::mkdir(path.constData(), 0700), 0);
        ASSERT_EQ(::chmod(path.constData(), given.mode), 0);
        break;
    case Given::FolderOfNobody:
        ASSERT_EQ(::mkdir(path.constData(), given.mode), 0);
        // Changing the owner needs root; without it the case is skipped rather than failed.
        if (::chown(path.constData(), 65534, 65534) != 0)
            GTEST_SKIP() << "only root can give the folder to another user";
        break;
    case Given::LinkToAPrivateFolder:
        // The target is private, so the link itself is the only thing to refuse.
        ASSERT_EQ(::mkdir(QFile::encodeName(elsewhere()).constData(), given.mode), 0);
        ASSERT_TRUE(QFile::link(elsewhere(), folder()));
        break;
    }

    const QString problem = QString::fromUtf8(given.problem).replace(QStringLiteral("%1"), folder());
    const testing_support::CapturedLog log;
    // The written file gives readStatusFiles something to report when the folder is accepted.
    const std::unique_ptr<service::StatusFile> file = service::StatusFile::open(folder());
    if (file)
        file->write({});
    const platform::Expected<service::StatusReport, QString> report = service::readStatusFiles(folder(), Now);
    if (problem.isEmpty()) {
        ASSERT_TRUE(file);
        struct stat status {};
        // lstat, not stat, so a link is seen as one. The 07777 mask also checks the setuid, setgid
        // and sticky bits, so 0755 must end as exactly 0700.
        ASSERT_EQ(::lstat(path.constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0700u);
        ASSERT_TRUE(report) << report.error().toStdString();
        EXPECT_TRUE(report->anyRunning) << report->text.toStdString();
        return;
    }
    EXPECT_FALSE(file);
    // Exactly one log line names the problem, and it ends with the hint to choose another folder.
    const QStringList lines = log.linesWith(QStringLiteral("quellon.service: no status file: ") + problem);
    ASSERT_EQ(lines.size(), 1) << log.lines().join('\n').toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("set RUNTIME_DIRECTORY or XDG_RUNTIME_DIR to another one)")))
        << lines[0].toStdString();
    ASSERT_FALSE(report);
    EXPECT_TRUE(report.error().startsWith(QStringLiteral("no status can be read: ") + problem))
        << report.error().toStdString();
    // For the link case the target is checked, since any write through the link would land there.
    EXPECT_EQ(QDir(given.given == Given::LinkToAPrivateFolder ? elsewhere() : folder()).entryList(QDir::Files),
              QStringList())
        << "nothing is written into a refused folder";
}

INSTANTIATE_TEST_SUITE_P(Folders, StatusFolderTest, ::testing::ValuesIn(FolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StatusFileLinks, ALinkPlantedAtTheStatusFileIsReplacedNotFollowed)
{
    QTemporaryDir runtime;
    const std::unique_ptr<service::StatusFile> file = service::StatusFile::open(runtime.path());
    ASSERT_TRUE(file);
    QTemporaryDir victimFolder;
    const QString victim = victimFolder.filePath(QStringLiteral("bashrc"));
    // The status file's own path and that path with ".new" are tried in turn.
    for (const QString& planted : {file->path(), file->path() + QStringLiteral(".new")}) {
        QFile original(victim);
        ASSERT_TRUE(original.open(QIODevice::WriteOnly));
        original.write("the user's own\n");
        original.close();
        // Removes whatever is there (the status file itself in the first round), so the link can
        // take its place.
        QFile::remove(planted);
        ASSERT_TRUE(QFile::link(victim, planted));

        // Afterwards the victim's content is unchanged, and the status path is a regular file of
        // mode 0600, so the link was replaced rather than written through.
        file->write({});

        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        EXPECT_EQ(original.readAll(), "the user's own\n") << "written through the link at " << planted.toStdString();
        struct stat status {};
        ASSERT_EQ(::lstat(QFile::encodeName(file->path()).constData(), &status), 0);
        EXPECT_TRUE(S_ISREG(status.st_mode));
        EXPECT_EQ(status.st_mode & 0777, 0600u);
    }
}

}  // namespace
