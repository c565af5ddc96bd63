// 开机时启动: the tray menu's check item writes and removes the XDG autostart
// entry under a configuration folder of the test's own.
#include "FrmhomeFixture.h"

#include "CapturedLog.h"
#include "app/AutostartEntry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The tray menu's text for the autostart check item, passed to tray.choose and tray.isChecked.
const QString Autostart = QStringLiteral("开机时启动");

class AutostartEntryTest : public FrmhomeFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(configHome.isValid());
        m_saved = qgetenv("XDG_CONFIG_HOME");
        // Each test points XDG_CONFIG_HOME at its own temporary folder, so no entry is written to
        // the user's real autostart folder; TearDown puts the old value back.
        qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_saved); }

    // The place the tests expect; the first test checks that AutostartEntry::path() agrees with
    // it.
    QString entryPath() const { return configHome.path() + QStringLiteral("/autostart/quellon-online.desktop"); }

    QString entryText() const
    {
        QFile file(entryPath());
        // A missing or unreadable entry reads as empty text, so the text checks below fail instead
        // of the helper.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir configHome;

private:
    QByteArray m_saved;
};

}  // namespace

TEST_F(AutostartEntryTest, TheCheckItemWritesTheEntryAndRemovesItAgain)
{
    EXPECT_EQ(tray.isChecked(Autostart), false);

    ASSERT_TRUE(tray.choose(Autostart));
    EXPECT_EQ(app::AutostartEntry::path(), entryPath());
    const QString entry = entryText();
    EXPECT_TRUE(entry.startsWith(QStringLiteral("[Desktop Entry]\nType=Application\n"))) << entry.toStdString();
    // The Exec line is compared with what execLine makes of the running test binary's own path,
    // since that path differs from one build to another.
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=") + app::AutostartEntry({QCoreApplication::applicationFilePath()}).execLine()))
        << entry.toStdString();
    EXPECT_TRUE(entry.contains(QStringLiteral("\nIcon=quellon-online\n")));
    EXPECT_EQ(tray.isChecked(Autostart), true);

    ASSERT_TRUE(tray.choose(Autostart));
    EXPECT_FALSE(QFile::exists(entryPath()));
    EXPECT_EQ(tray.isChecked(Autostart), false);
}

TEST_F(AutostartEntryTest, AnEntryWrittenByHandCountsAsCheckedAndIsRemoved)
{
    // An empty file is enough to count as checked: whether the entry exists decides, not what it
    // holds.
    ASSERT_TRUE(QDir().mkpath(configHome.path() + QStringLiteral("/autostart")));
    QFile byHand(entryPath());
    ASSERT_TRUE(byHand.open(QIODevice::WriteOnly));
    byHand.close();
    EXPECT_EQ(tray.isChecked(Autostart), true);

    tray.choose(Autostart);
    EXPECT_FALSE(QFile::exists(entryPath()));
}

TEST_F(AutostartEntryTest, AnEntryThatCannotBeWrittenIsLoggedWithTheKeyToChange)
{
    // The autostart folder's place is taken by a file.
    QFile blocker(configHome.path() + QStringLiteral("/autostart"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    testing_support::CapturedLog log;

    // setEnabled reports the failure by returning false and writes exactly one log line naming
    // XDG_CONFIG_HOME, and the menu item stays unchecked.
    EXPECT_FALSE(app::AutostartEntry({QStringLiteral("/usr/bin/quellon-online")}).setEnabled(true));
    const QStringList lines = log.linesWith(QStringLiteral("cannot be written"));
    ASSERT_EQ(lines.size(), 1) << log.lines().join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("XDG_CONFIG_HOME"))) << lines[0].toStdString();
    EXPECT_EQ(tray.isChecked(Autostart), false);
}

TEST_F(AutostartEntryTest, WithoutAnAbsoluteConfigHomeTheEntryGoesUnderTheHomeFolder)
{
    // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules require, so the path
    // falls back to ~/.config under the home folder.
    qputenv("XDG_CONFIG_HOME", "relative/place");
    EXPECT_EQ(app::AutostartEntry::path(), QDir::homePath() + QStringLiteral("/.config/autostart/quellon-online.desktop"));
}

TEST(AutostartExecLine, QuotesEachArgumentAsDesktopEntriesRead)
{
    struct Case {
        QStringList command;
        QString exec;
    };
    // One quoting rule per case. A plain argument stays bare, a space forces double quotes, and %
    // is doubled. Inside quotes, $, " and ` get an escaping backslash that is itself doubled, as
    // is each backslash, and an empty argument becomes "".
    const Case cases[] = {
        {{QStringLiteral("/usr/bin/quellon-online")}, QStringLiteral("/usr/bin/quellon-online")},
        {{QStringLiteral("/usr/bin/quellon-online"), QStringLiteral("--login"), QStringLiteral("测试会员")},
         QStringLiteral("/usr/bin/quellon-online --login 测试会员")},
        {{QStringLiteral("/opt/my apps/quellon-online")}, QStringLiteral("\"/opt/my apps/quellon-online\"")},
        {{QStringLiteral("a"), QStringLiteral("50%")}, QStringLiteral("a 50%%")},
        {{QStringLiteral("a"), QStringLiteral("$HOME\"x`")}, QStringLiteral("a \"\\\\$HOME\\\\\"x\\\\`\"")},
        {{QStringLiteral("a"), QStringLiteral("back\\slash")}, QStringLiteral("a \"back\\\\\\\\slash\"")},
        {{QStringLiteral("a"), QString()}, QStringLiteral("a \"\"")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::AutostartEntry(c.command).execLine(), c.exec) << c.command.join(u' ').toStdString();
}
