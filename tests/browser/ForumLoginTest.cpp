/*
 * Drives a whole forum login through the headless browser against an in-process TestForum, once
 * per account and charset case, and tests the online-time ledger on its own. Each ForumLogin test
 * builds a forum that reads time from a manual clock the test advances, and collects the forum's
 * events under a mutex. A QSignalSpy counts documentComplete signals, so each step waits for the
 * nth completed page before reading it. The login test checks the exact POST body the forum
 * received, the online time credited after a 60 s advance, and the logout. The refusal test checks
 * the failure phrases shown for a wrong password and for empty fields.
 */
#include "EngineFixture.h"
#include "OnlineLedger.h"
#include "ManualForumClock.h"
#include "TestForum.h"

#include <atomic>
#include <mutex>

using testing_support::ForumCharset;
using testing_support::ForumEvent;
using testing_support::TestForum;
using testing_support::TestForumOptions;

namespace {

// One parameter of the ForumLogin suite; what is only a label, which PrintTo shows when a case
// fails.
struct LoginCase {
    const char* what;
    ForumCharset charset;
    const char* account;
    const char* password;
    QByteArray accountBytes;  // the account name as the forum must receive it, percent-encoded
};

// gtest calls this to print a parameter, so a failing case is named by its label rather than by
// its raw fields and bytes.
void PrintTo(const LoginCase& c, std::ostream* os)
{
    *os << c.what;
}

// The whole login at engine level, as the session drives it: fill the
// fields named username and password, press the login form's button, read
// the answer, follow the logout link.
class ForumLogin : public ::testing::TestWithParam<LoginCase> {
protected:
    ForumLogin()
    {
        TestForumOptions options;
        options.charset = GetParam().charset;
        // The forum's time only moves when the test calls advance, so the 60 s advanced later is
        // credited as exactly 60 s.
        options.clock = [this] { return m_clock.now(); };
        options.onlineTimeToLive = std::chrono::minutes(5);
        // The lock guards m_events against the read at the end of the login test, which takes the
        // same mutex.
        options.onEvent = [this](const ForumEvent& event) {
            const std::lock_guard lock(m_mutex);
            m_events.push_back(event);
        };
        m_forum = std::make_unique<TestForum>(options);
        m_browser.setPasswordOrigin(QUrl(QString::fromStdString(m_forum->loginUrl())));
        // Counts every documentComplete for the life of the fixture; loadNext compares against
        // this running total.
        m_completions = std::make_unique<QSignalSpy>(&m_browser, &browser::WebBrowser::documentComplete);
    }

    // Waits until the count-th page in total has completed, not count more, so callers pass 1, 2,
    // 3… as the test proceeds; returns false after 15 s overall.
    bool loadNext(int count)
    {
        QDeadlineTimer deadline(15000);
        while (m_completions->count() < count && !deadline.hasExpired())
            m_completions->wait(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
        return m_completions->count() >= count;
    }

    // Sets the value of every INPUT named username or password anywhere in the document; matching
    // fields of other forms are filled too, and lower-case tag names match through toUpper.
    void fillLoginForm(const QString& account, const QString& password)
    {
        auto document = m_browser.document();
        browser::ElementCollection& all = document->all();
        for (int i = 0; i < all.length(); ++i) {
            browser::Element& element = all.item(i);
            if (element.tagName().toUpper() != QLatin1String("INPUT"))
                continue;
            if (element.name() == QLatin1String("username"))
                element.setValue(account);
            if (element.name() == QLatin1String("password"))
                element.setValue(password);
        }
    }

    // The login form's button; the search form's comes first on the page.
    void pressLoginButton()
    {
        const auto buttons = m_browser.document()->getElementsByTagName(QStringLiteral("BUTTON"));
        for (int i = 0; i < buttons->length(); ++i) {
            if (buttons->item(i).name() == QLatin1String("loginsubmit"))
                return buttons->item(i).click();
        }
        // A non-fatal failure: the test goes on, and the caller's next loadNext then times out.
        ADD_FAILURE() << "the login page has no login button";
    }

    QString text() { return browser::pageText(m_browser); }

    testing_support::ManualForumClock m_clock;
    std::mutex m_mutex;
    std::vector<ForumEvent> m_events;
    std::unique_ptr<TestForum> m_forum;
    browser::HeadlessBrowser m_browser;  // after the forum: destroyed first
    std::unique_ptr<QSignalSpy> m_completions;
};

TEST_P(ForumLogin, LogsInStaysOnlineAndLogsOut)
{
    const LoginCase& c = GetParam();
    const QString account = QString::fromUtf8(c.account);
    m_browser.navigate(QString::fromStdString(m_forum->loginUrl()));
    // Completion 1 is the login page, recognised by a phrase it shows.
    ASSERT_TRUE(loadNext(1));
    ASSERT_TRUE(browser::contains(text(), QStringLiteral("找回密码")));

    fillLoginForm(account, QString::fromUtf8(c.password));
    pressLoginButton();
    // Completion 2 is the forum's answer to the login POST.
    ASSERT_TRUE(loadNext(2));
    EXPECT_TRUE(browser::contains(text(), QStringLiteral("欢迎回来"))) << text().toStdString();
    EXPECT_TRUE(browser::contains(text(), account));

    // The test requires exactly two requests to /logging.php, the login page's GET and then the
    // POST, so the POST is the second.
    const auto posts = m_forum->requestsTo("/logging.php");
    ASSERT_EQ(posts.size(), 2u);
    const auto& post = posts[1];
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.query, "action=login");
    // Compared byte for byte: the account appears percent-encoded in the forum's charset as
    // accountBytes gives it, while the password is inserted raw, as every case's password is plain
    // ASCII letters and digits.
    EXPECT_EQ(post.body, "formhash=" + m_forum->formhash() + "&referer=index.php&loginfield=username&username="
                             + c.accountBytes.toStdString() + "&password=" + c.password
                             + "&questionid=0&answer=&cookietime=2592000&loginsubmit=true");
    // As the forum reads it, the field must equal the account as written in the case.
    EXPECT_EQ(post.field("username"), c.account);
    EXPECT_TRUE(m_forum->isLoggedIn(c.account));

    // The message page's meta refresh leads to the index, which carries the logout link.
    ASSERT_TRUE(loadNext(3));
    // Completion 3 must be the index, reached by the message page's refresh.
    EXPECT_EQ(m_completions->last().at(0).toString(), QString::fromStdString(m_forum->indexUrl()));
    // After 60 s on the manual clock, the reload's request credits the gap since the previous
    // request, giving exactly 60 s.
    m_clock.advance(std::chrono::seconds(60));
    m_browser.refresh();
    ASSERT_TRUE(loadNext(4));
    EXPECT_EQ(m_forum->creditedOnline(c.account), std::chrono::seconds(60));

    const QString logoutPrefix = QString::fromStdString(m_forum->logoutUrl());
    browser::ElementCollection& links = m_browser.document()->links();
    int clicked = 0;
    // Clicks every link whose href starts with the logout address; exactly one may match.
    for (int i = 0; i < links.length(); ++i) {
        if (links.item(i).href().startsWith(logoutPrefix)) {
            links.item(i).click();
            ++clicked;
        }
    }
    EXPECT_EQ(clicked, 1);
    ASSERT_TRUE(loadNext(5));
    EXPECT_FALSE(m_forum->isLoggedIn(c.account));
    EXPECT_FALSE(browser::contains(text(), QStringLiteral("欢迎回来")));

    // Every request of the run, the refresh and reload included, must carry the browser's user
    // agent.
    for (const auto& request : m_forum->requests())
        EXPECT_EQ(request.header("User-Agent"), browser::HeadlessBrowser::userAgent().toStdString());
    const std::lock_guard lock(m_mutex);
    ASSERT_FALSE(m_events.empty());
    // The first event is the login and the last the logout, which reports the same 60 s the ledger
    // credited.
    EXPECT_EQ(m_events.front().kind, ForumEvent::Kind::LoginSucceeded);
    EXPECT_EQ(m_events.back().kind, ForumEvent::Kind::LoggedOut);
    EXPECT_EQ(m_events.back().creditedOnline, std::chrono::seconds(60));
}

// Two attempts, each on a fresh load of the login page: the real account with a wrong password,
// then both fields empty. completed carries the running completion count that loadNext needs.
TEST_P(ForumLogin, RefusedLoginsShowTheForumsFailurePhrases)
{
    const LoginCase& c = GetParam();
    struct Attempt {
        QString account;
        QString password;
        std::vector<const char*> phrases;
    };
    const Attempt attempts[] = {
        {QString::fromUtf8(c.account), QStringLiteral("wrong"), {"密码错误", "登录失败"}},
        {QString(), QString(), {"用户名或密码为空"}},
    };
    int completed = 0;
    for (const Attempt& attempt : attempts) {
        m_browser.navigate(QString::fromStdString(m_forum->loginUrl()));
        ASSERT_TRUE(loadNext(++completed));
        fillLoginForm(attempt.account, attempt.password);
        pressLoginButton();
        ASSERT_TRUE(loadNext(++completed));
        for (const char* phrase : attempt.phrases)
            EXPECT_TRUE(browser::contains(text(), QString::fromUtf8(phrase))) << phrase;
        EXPECT_FALSE(browser::contains(text(), QStringLiteral("欢迎回来")));
    }
    EXPECT_FALSE(m_forum->isLoggedIn(c.account));
}

// The ASCII account's accountBytes equal its name, as nothing needs percent-encoding; the same
// Chinese name is expected with different bytes on the GBK and the UTF-8 forum.
INSTANTIATE_TEST_SUITE_P(
    Accounts, ForumLogin,
    ::testing::Values(LoginCase{"Chinese account on a GBK forum", ForumCharset::Gbk, "测试会员", "ceshi123",
                                "%B2%E2%CA%D4%BB%E1%D4%B1"},
                      LoginCase{"ASCII account on a GBK forum", ForumCharset::Gbk, "demo", "demo123", "demo"},
                      LoginCase{"Chinese account on a UTF-8 forum", ForumCharset::Utf8, "测试会员", "ceshi123",
                                "%E6%B5%8B%E8%AF%95%E4%BC%9A%E5%91%98"}));

// Each touch credits the time since the previous request, capped at the five-minute time-to-live.
// Trace: +1min gives 1min; +2min adds 1min for 2min; at +1h the 58-minute gap counts as 5min,
// giving 7min; logOut at +1h30s adds 30s for 7min30s; a touch after logout adds nothing.
TEST(OnlineLedger, CreditsTheGapsBetweenRequestsEachCappedAtTheTimeToLive)
{
    using namespace std::chrono_literals;
    testing_support::OnlineLedger ledger(5min);
    // A default time point; only the differences from it matter.
    const auto start = std::chrono::steady_clock::time_point{};
    EXPECT_EQ(ledger.touch("a", start), 0ms) << "a member who never logged in earns nothing";
    ledger.logIn("a", start);
    EXPECT_EQ(ledger.touch("a", start + 1min), 1min);
    EXPECT_EQ(ledger.touch("a", start + 2min), 2min);
    EXPECT_EQ(ledger.touch("a", start + 1h), 7min) << "a long silence counts only up to the time-to-live";
    EXPECT_EQ(ledger.logOut("a", start + 1h + 30s), 7min + 30s);
    EXPECT_FALSE(ledger.isLoggedIn("a"));
    EXPECT_EQ(ledger.touch("a", start + 2h), 7min + 30s);
    EXPECT_EQ(ledger.credited("nobody"), 0ms);
}

}  // namespace
