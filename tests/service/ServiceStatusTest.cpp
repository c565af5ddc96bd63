// What the service says about its accounts: the tracked status of each,
// systemd's one-line summary, readiness, and the status file --status reads.
#include "CapturedLog.h"
#include "platform/TrustedFolder.h"
#include "service/AccountStatusTracker.h"
#include "service/ServiceReport.h"
#include "service/StatusFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using service::AccountStatus;
using State = service::AccountStatus::State;

namespace {

// A fixed instant, so every duration in the expected texts is the same on each run.
const QDateTime Now = QDateTime(QDate(2026, 12, 17), QTime(12, 0), Qt::UTC);

// Builds a status; only an Online one gets onlineSince, set minutesOnline minutes and 30 seconds
// before Now.
AccountStatus account(const char* name, State state, int minutesOnline = 0)
{
    AccountStatus status;
    status.account = QString::fromUtf8(name);
    status.state = state;
    if (state == State::Online)
        status.onlineSince = Now.addSecs(-60 * minutesOnline - 30);
    return status;
}

// name becomes the test instance's name; line is the exact expected text.
struct LineCase {
    const char* name;
    std::vector<AccountStatus> accounts;
    const char* line;
};

class StatusLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(StatusLine, SaysWhoIsOnlineForHowLongAndWhatTheOthersDo)
{
    EXPECT_EQ(service::statusLine(GetParam().accounts, Now), QString::fromUtf8(GetParam().line));
}

// The format: the online count over the total, then each online account with its time, then after
// a semicolon every other account with its state. With none online, the colon and the list are
// left out. State words differ from the enum names; for example, Unreachable reads "forum
// unreachable".
INSTANTIATE_TEST_SUITE_P(
    Accounts, StatusLine,
    ::testing::Values(
        LineCase{"TwoOnlineOneRefused",
                 {account("alice", State::Online, 192), account("bob", State::Online, 192),
                  account("carol", State::Refused)},
                 "2/3 online: alice 3h12m, bob 3h12m; carol: refused"},
        LineCase{"NoneOnline",
                 {account("alice", State::Starting), account("测试会员", State::Unreachable)},
                 "0/2 online; alice: starting, 测试会员: forum unreachable"},
        LineCase{"AllOnline", {account("alice", State::Online, 5)}, "1/1 online: alice 5m"},
        LineCase{"Reconnecting", {account("alice", State::Reconnecting)}, "0/1 online; alice: reconnecting"},
        LineCase{"LoginPageUnrecognised", {account("alice", State::LoginPageUnrecognised)},
                 "0/1 online; alice: login page unrecognised"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AccountStatusTracker, FollowsALoginThroughADropAndBack)
{
    std::vector<AccountStatus> reported;
    service::AccountStatusTracker tracker(QStringLiteral("alice"),
                                          [&](const AccountStatus& status) { reported.push_back(status); });

    // LoggingIn is no outcome yet; reaching Online is the first outcome and starts onlineSince.
    tracker.stateChanged(session::SessionState::LoggingIn);
    EXPECT_FALSE(tracker.status().hadFirstOutcome);
    tracker.stateChanged(session::SessionState::Online);
    EXPECT_TRUE(tracker.status().hadFirstOutcome);
    EXPECT_TRUE(tracker.status().onlineSince.isValid());

    // A good reload stamps lastKeepAlive and leaves lastError empty.
    tracker.keepAliveReloaded(true, QStringLiteral("the forum still greets the member"));
    EXPECT_EQ(tracker.status().state, State::Online);
    EXPECT_TRUE(tracker.status().lastKeepAlive.isValid());
    EXPECT_EQ(tracker.status().lastError, QString());

    // A failed reload, the logout and then the drop: loginDropped is what turns the next LoggingIn
    // into Reconnecting and clears onlineSince.
    tracker.keepAliveReloaded(false, QStringLiteral("the page no longer greets the member"));
    tracker.stateChanged(session::SessionState::LoggedOut);
    tracker.loginDropped();
    tracker.stateChanged(session::SessionState::LoggingIn);
    EXPECT_EQ(tracker.status().state, State::Reconnecting) << "a new login after a drop is still reconnecting";
    EXPECT_FALSE(tracker.status().onlineSince.isValid());
    EXPECT_EQ(tracker.status().lastError, QStringLiteral("the forum dropped the login"));

    tracker.stateChanged(session::SessionState::Online);
    EXPECT_EQ(tracker.status().state, State::Online);
    EXPECT_EQ(tracker.status().lastError, QString()) << "back online, the error is over";
    // Six reports: LoggingIn, Online, the two reloads, the drop and Online again. The LoggedOut
    // and the LoggingIn after the drop add none.
    EXPECT_EQ(reported.size(), 6u) << "each change reported; a logged-out state and a new login after a drop change nothing";
}

TEST(AccountStatusTracker, ARefusedLoginStaysRefusedWhenTheAccountEnds)
{
    service::AccountStatusTracker tracker(QStringLiteral("carol"), {});
    tracker.stateChanged(session::SessionState::LoggingIn);
    tracker.loginRefused();
    // The reason given to ended replaces neither the Refused state nor the refusal as lastError.
    tracker.ended(QStringLiteral("the login failed"));
    EXPECT_EQ(tracker.status().state, State::Refused);
    EXPECT_EQ(tracker.status().lastError, QStringLiteral("the forum refused the login"));
}

TEST(ServiceReport, IsReadyOnceEveryAccountHadItsFirstOutcomeAndSummarisesOnlyChanges)
{
    int ready = 0;
    QStringList summaries;
    // summary receives each changed one-line summary, and ready fires once; accounts is left
    // empty.
    service::ServiceReport report({QStringLiteral("alice"), QStringLiteral("bob")},
                                  {.summary = [&](const QString& line) { summaries.append(line); },
                                   .accounts = {},
                                   .ready = [&] { ++ready; }});
    service::AccountStatusTracker alice(QStringLiteral("alice"), [&](const AccountStatus& s) { report.update(s); });
    service::AccountStatusTracker bob(QStringLiteral("bob"), [&](const AccountStatus& s) { report.update(s); });

    alice.stateChanged(session::SessionState::LoggingIn);
    alice.stateChanged(session::SessionState::Online);
    EXPECT_EQ(ready, 0) << "bob has had no outcome yet";
    // An unreachable forum counts as bob's first outcome, so readiness is reached here.
    bob.forumUnreachable();
    EXPECT_EQ(ready, 1);
    // A good keep-alive leaves alice's line unchanged, so it adds no summary.
    alice.keepAliveReloaded(true, QStringLiteral("the forum still greets the member"));
    bob.stateChanged(session::SessionState::LoggingIn);
    bob.stateChanged(session::SessionState::Online);
    EXPECT_EQ(ready, 1) << "ready is said once";
    // Five summaries: bob reads "starting" until his first state arrives, and alice shows "0m"
    // because less than a minute of real time has passed since she went online.
    EXPECT_EQ(summaries,
              QStringList({QStringLiteral("0/2 online; alice: logging in, bob: starting"),
                           QStringLiteral("1/2 online: alice 0m; bob: starting"),
                           QStringLiteral("1/2 online: alice 0m; bob: forum unreachable"),
                           QStringLiteral("1/2 online: alice 0m; bob: logging in"),
                           QStringLiteral("2/2 online: alice 0m, bob 0m")}));
}

class StatusFileTest : public ::testing::Test {
protected:
    // A fresh temporary folder per test stands in for the runtime folder.
    QTemporaryDir m_runtime;
};

TEST_F(StatusFileTest, TheRunningServiceIsShownFromAFileOnlyItsUserReads)
{
    AccountStatus alice = account("alice", State::Online, 12);
    alice.lastKeepAlive = Now.addSecs(-20);
    alice.lastKeepAliveResult = QStringLiteral("the forum still greets the member");
    AccountStatus carol = account("carol", State::Refused);
    carol.lastError = QStringLiteral("the forum refused the login");
    {
        // Opened with the forum's address, which then appears in the header line of the report.
        const auto file = service::StatusFile::open(m_runtime.path(), QStringLiteral("https://bbs.example.org"));
        ASSERT_TRUE(file);
        file->write({alice, carol});
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(file->path()).constData(), &status), 0);
        // Only the permission bits are compared: read and write for the owner alone.
        EXPECT_EQ(status.st_mode & 0777, 0600u);

        // Reads back what write stored; the pid in the text is this process's, since this process
        // wrote the file.
        const auto report = service::readStatusFiles(m_runtime.path(), Now);
        ASSERT_TRUE(report) << report.error().toStdString();
        EXPECT_TRUE(report->anyRunning);
        EXPECT_EQ(report->text,
                  QStringLiteral("quellon-onlined (pid %1) on https://bbs.example.org: 1/2 online\n"
                                 "  alice: online for 12 min; last keep-alive %2 (20 s ago): the forum still greets "
                                 "the member\n"
                                 "  carol: refused; no keep-alive yet; last error: the forum refused the login\n")
                      .arg(::getpid())
                      .arg(alice.lastKeepAlive.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
    }
    // The StatusFile was destroyed with the block; read again, no service counts as running.
    const auto afterwards = service::readStatusFiles(m_runtime.path(), Now);
    ASSERT_TRUE(afterwards) << afterwards.error().toStdString();
    EXPECT_FALSE(afterwards->anyRunning) << "the file goes with the service";
}

TEST_F(StatusFileTest, AFileThatIsNoStatusOfTheRunningServiceIsNeitherShownNorRemoved)
{
    const auto folder = platform::openPrivateRuntimeFolder(m_runtime.path(), platform::RuntimeFolderUse::Existing);
    ASSERT_TRUE(folder) << folder.error().reason.toStdString();
    // Holding this process's lock makes the file below belong to a running service, so it must not
    // be removed, however bad its content.
    const platform::Expected<service::LivenessLock, QString> lock = service::LivenessLock::take(folder->fd.get());
    ASSERT_TRUE(lock) << lock.error().toStdString();
    const QString path = m_runtime.filePath(QStringLiteral("%1.status").arg(::getpid()));
    // Empty, not JSON, an object with only a pid that differs from this process's, and a JSON
    // array.
    for (const char* content : {"", "not json", "{\"pid\":1}", "[]"}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        // A fresh capture each round, so each bad content must log exactly one line.
        const testing_support::CapturedLog log;
        // value() holds, because a bad file of a running service is logged rather than failing the
        // whole read.
        EXPECT_FALSE(service::readStatusFiles(m_runtime.path(), Now).value().anyRunning) << content;
        EXPECT_TRUE(QFile::exists(path)) << "the running service's file was removed: " << content;
        EXPECT_EQ(log.linesWith(QStringLiteral("the status of the running service %1 cannot be read").arg(::getpid())).size(), 1)
            << content;
    }
}

}  // namespace
