// Several accounts kept online by the headless service's account sessions,
// each with its own engine on one shared network host, as the service runs
// them, against one test forum on loopback. The timers are fake, so the
// tests drive the ticks a real service would get.
#include "AccountUnderTest.h"
#include "TestForum.h"
#include "service/AccountStatusTracker.h"

#include <gtest/gtest.h>

#include <QTest>

#include <array>
#include <chrono>
#include <memory>

using service::AccountStatus;
using session::SessionState;
using testing_support::ForumAccount;
using testing_support::TestForum;
using testing_support::TestForumOptions;

namespace {

const std::array<ForumAccount, 3> Members{{{"alice", "alice-pw"}, {"bob", "bob-pw"}, {"测试会员", "ceshi123"}}};

constexpr int WaitMilliseconds = 15000;

using Account = AccountUnderTest;

class AccountsOnTestForum : public ::testing::Test {
protected:
    AccountsOnTestForum()
    {
        TestForumOptions options;
        options.accounts.assign(Members.begin(), Members.end());
        m_forum = std::make_unique<TestForum>(options);
    }

    config::Settings settings() const
    {
        return config::Settings::forSites({QStringLiteral("http://127.0.0.1:%1").arg(m_forum->port()),
                                           QStringLiteral("http://maker.test")});
    }

    // Starts an account with this password (its own when none is given).
    Account& start(const ForumAccount& member, const std::string& password = {},
                   const credentials::PasswordOrigin& origin = {})
    {
        auto& account = m_accounts.emplace_back(std::make_unique<Account>(
            member.name, password.empty() ? member.password : password, m_network, settings(), nullptr, origin));
        account->session.start();
        return *account;
    }

    // Lets each page settle as it loads, until the account is online or its
    // login has ended.
    static bool pollUntilSettled(Account& account)
    {
        return QTest::qWaitFor(
            [&] {
                account.timers.settle.fire();
                return account.session.state() == SessionState::Online || account.endings > 0;
            },
            WaitMilliseconds);
    }

    std::size_t requestsWith(const std::string& action, const std::string& method) const
    {
        std::size_t count = 0;
        for (const auto& request : m_forum->requestsTo("/logging.php")) {
            if (request.method == method && request.field("action") == action)
                ++count;
        }
        return count;
    }

    std::unique_ptr<TestForum> m_forum;
    browser::NetworkHost m_network;  // outlives the accounts
    std::vector<std::unique_ptr<Account>> m_accounts;  // after the forum: destroyed first
};

TEST_F(AccountsOnTestForum, GivenThreeAccountsEachGoesOnlineWithItsOwnLogin)
{
    for (const ForumAccount& member : Members)
        start(member);

    for (auto& account : m_accounts) {
        ASSERT_TRUE(pollUntilSettled(*account)) << account->name;
        EXPECT_EQ(account->session.state(), SessionState::Online) << account->name;
        EXPECT_TRUE(account->keepAlive.isEnabled()) << account->name;
        EXPECT_TRUE(m_forum->isLoggedIn(account->name)) << account->name;
    }
    EXPECT_EQ(requestsWith("login", "POST"), Members.size()) << "one login each, nothing pressed twice";
}

// Once online and its pages judged, an account has nothing to do until
// its next keep-alive reload: only that timer runs.
TEST_F(AccountsOnTestForum, AnIdleOnlineAccountWakesOnlyForItsKeepAlive)
{
    Account& alice = start(Members[0]);
    ASSERT_TRUE(pollUntilSettled(alice));
    // The login page, the answer, and the board index the answer leads on to.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            alice.timers.settle.fire();
            return alice.pages.count() >= 3 && !alice.timers.settle.isEnabled();
        },
        WaitMilliseconds));

    EXPECT_FALSE(alice.runClock.isEnabled()) << "no window shows the run time";
    EXPECT_TRUE(alice.keepAlive.isEnabled());
    EXPECT_FALSE(alice.timers.settle.isEnabled());
    EXPECT_FALSE(alice.timers.loginAnswer.isEnabled());
    EXPECT_FALSE(alice.timers.retry.isEnabled());

    alice.pagesSeen = int(alice.pages.count());
    alice.keepAlive.fire();
    ASSERT_TRUE(alice.nextPageSettles());
    EXPECT_EQ(alice.session.state(), SessionState::Online);
    EXPECT_FALSE(alice.timers.settle.isEnabled());
}

TEST_F(AccountsOnTestForum, ADroppedLoginIsMadeAgainWithoutDisturbingTheOthers)
{
    for (const ForumAccount& member : Members)
        start(member);
    for (auto& account : m_accounts)
        ASSERT_TRUE(pollUntilSettled(*account));

    ASSERT_TRUE(m_forum->dropLogin("bob"));
    Account& bob = *m_accounts[1];
    bob.keepAlive.fire();
    // Remembered as it passes: the forum may answer the new login before the
    // next look, and bob is then online again.
    bool reconnected = false;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            bob.timers.settle.fire();
            reconnected = reconnected || bob.session.state() == SessionState::Reconnecting;
            return reconnected && requestsWith("login", "POST") == Members.size() + 1;
        },
        WaitMilliseconds))
        << "the reload shows the guest view and a new login starts";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            bob.timers.settle.fire();
            return m_forum->isLoggedIn("bob") && bob.session.state() == SessionState::Online;
        },
        WaitMilliseconds));

    EXPECT_EQ(requestsWith("login", "POST"), Members.size() + 1);
    for (auto& account : m_accounts) {
        EXPECT_EQ(account->session.state(), SessionState::Online) << account->name;
        EXPECT_EQ(account->endings, 0) << account->name;
    }
}

TEST_F(AccountsOnTestForum, ARefusedLoginEndsThatAccountOnlyAndIsNotTriedAgain)
{
    Account& alice = start(Members[0]);
    Account& bob = start(Members[1], "wrong",
                         {.source = credentials::PasswordSource::CredentialFile, .credentialName = QStringLiteral("bob-pw")});
    ASSERT_TRUE(pollUntilSettled(alice));
    ASSERT_TRUE(pollUntilSettled(bob));

    EXPECT_EQ(alice.session.state(), SessionState::Online);
    EXPECT_EQ(bob.session.state(), SessionState::LoggedOut);
    EXPECT_EQ(bob.endings, 1);
    EXPECT_TRUE(bob.endReason.contains(QStringLiteral("put the account's right password in its credential bob-pw")))
        << bob.endReason.toStdString() << " names where the wrong password came from";
    EXPECT_EQ(alice.endings, 0);
    // The login page comes back after the refusal; it is not logged in on again.
    QTest::qWait(200);
    EXPECT_EQ(requestsWith("login", "POST"), 2u);
    EXPECT_EQ(bob.endings, 1);
}

TEST_F(AccountsOnTestForum, ALoginTheForumNeverAnsweredIsMadeAgainOnceTheForumAnswers)
{
    Account& alice = start(Members[0]);
    // Once the login page is there, the forum stops answering.
    ASSERT_TRUE(QTest::qWaitFor([&] { return alice.pages.count() > 0; }, WaitMilliseconds));
    m_forum->setResponseDelay(std::chrono::seconds(20));
    alice.timers.settle.fire();
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsWith("login", "POST") == 1; }, WaitMilliseconds));
    ASSERT_EQ(alice.session.state(), SessionState::LoggingIn);

    alice.timers.loginAnswer.fire();
    EXPECT_EQ(alice.session.state(), SessionState::LoggedOut);
    EXPECT_TRUE(alice.timers.retry.isEnabled());
    EXPECT_EQ(alice.endings, 0) << "no answer is no refusal";

    m_forum->setResponseDelay(std::chrono::milliseconds(0));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            alice.timers.retry.fire();
            alice.timers.settle.fire();
            return alice.session.state() == SessionState::Online;
        },
        WaitMilliseconds))
        << "the login page comes back and is logged in on again";
    EXPECT_TRUE(m_forum->isLoggedIn("alice"));
    EXPECT_EQ(alice.endings, 0);
}

TEST_F(AccountsOnTestForum, LoggingOutEveryAccountReachesTheForumForEachAndIsConfirmed)
{
    for (const ForumAccount& member : Members)
        start(member);
    for (auto& account : m_accounts)
        ASSERT_TRUE(pollUntilSettled(*account));

    for (auto& account : m_accounts)
        EXPECT_EQ(account->logOutAndWait(), session::LogoutResult::Confirmed) << account->name;

    EXPECT_EQ(requestsWith("logout", "GET"), Members.size());
    for (auto& account : m_accounts)
        EXPECT_FALSE(m_forum->isLoggedIn(account->name)) << account->name;
}

TEST_F(AccountsOnTestForum, LoggingOutBeforeAnyLoginSendsNothing)
{
    Account& alice = start(Members[0]);
    std::optional<session::LogoutResult> result;

    alice.session.logOut([&](session::LogoutResult done) { result = done; });

    EXPECT_EQ(result, session::LogoutResult::NothingToEnd);
    EXPECT_EQ(requestsWith("logout", "GET"), 0u);
}

}  // namespace

// Until the login page loads, the account's status says whether the forum
// answered at all: a forum that is down is unreachable; one that answers
// the login page's address with another page (here a 404 page, as a wrong
// login-page gives) is reached, and the status says its page was not
// recognised.
struct LoginPageStandingCase {
    const char* name;
    bool forumListening;
    const char* loginPage;
    AccountStatus::State expected;
};

class LoginPageStanding : public AccountsOnTestForum, public ::testing::WithParamInterface<LoginPageStandingCase> {};

TEST_P(LoginPageStanding, TheStatusSaysWhetherTheForumAnswered)
{
    m_forum->setListening(GetParam().forumListening);
    config::ForumProfile profile;
    profile.loginPage = QString::fromLatin1(GetParam().loginPage);
    const config::Settings settings = config::Settings::forSites(
        {QStringLiteral("http://127.0.0.1:%1").arg(m_forum->port()), QStringLiteral("http://maker.test")}, profile);
    service::AccountStatusTracker status(QStringLiteral("alice"), {});
    Account alice(Members[0].name, Members[0].password, m_network, settings, &status);

    alice.session.start();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            alice.timers.settle.fire();
            return status.status().hadFirstOutcome;
        },
        WaitMilliseconds))
        << "awaited the first outcome of the login page's load";
    EXPECT_EQ(service::describe(status.status().state), service::describe(GetParam().expected));
    EXPECT_TRUE(alice.timers.retry.isEnabled()) << "the login page is loaded again later either way";
    EXPECT_EQ(alice.endings, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Forums, LoginPageStanding,
    ::testing::Values(
        LoginPageStandingCase{"ForumDown", false, "logging.php?action=login", AccountStatus::State::Unreachable},
        LoginPageStandingCase{"WrongLoginPage", true, "member.php?mod=logging&action=login",
                              AccountStatus::State::LoginPageUnrecognised}),
    [](const auto& info) { return std::string(info.param.name); });
