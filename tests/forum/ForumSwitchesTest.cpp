/*
 * Drives the test forum's switches at run time over real HTTP on loopback: dropping logins,
 * changing a password, stopping and restarting the listener, and holding pages back with delays.
 * The ForumSwitches fixture gives the forum a ManualForumClock that tests advance by hand, and
 * collects the forum's events under a mutex, so eventsOf can read them while requests on other
 * threads are answered. Each helper opens a fresh httplib client. Tests judge the result three
 * ways: whether the index greets a cookie, what isLoggedIn says, and which events were reported.
 */
#include "ManualForumClock.h"
#include "TestForum.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

using testing_support::ForumCharset;
using testing_support::ForumEvent;
using testing_support::TestForum;
using testing_support::TestForumOptions;
using namespace std::chrono_literals;

namespace {

// Its presence tells a welcome or a member's index apart from a refusal or a guest's view.
constexpr char Greeting[] = "欢迎回来";
// This is how the link appears inside a guest's index; LoginPath is the request target for the
// same page.
constexpr char LoginLink[] = "logging.php?action=login";
constexpr char LoginPath[] = "/logging.php?action=login";

// What one request got back; the default stands for no answer at all.
struct Answer {
    int status = -1;  // -1: no answer (connection refused, reset)
    std::string body;
    std::string setCookie;
};

// The UTF-8 forum on loopback, a member's way in and out of it with plain
// HTTP requests (a fresh connection each), and the events it reported.
class ForumSwitches : public ::testing::Test {
public:
    ForumSwitches()
    {
        TestForumOptions options;
        options.charset = ForumCharset::Utf8;
        // The forum reads time only through m_clock, so the online time it credits comes from
        // advance calls, not from real time.
        options.clock = [this] { return m_clock.now(); };
        options.onEvent = [this](const ForumEvent& event) {
            const std::lock_guard lock(m_mutex);
            m_events.push_back(event);
        };
        m_forum = std::make_unique<TestForum>(options);
    }

    Answer get(const std::string& target, const std::string& cookie = {}) const
    {
        httplib::Client client(m_forum->baseUrl());
        // The read timeout limits how long a held request waits, so a stuck delay ends as a failed
        // test instead of a hang.
        client.set_read_timeout(60, 0);
        httplib::Headers headers;
        // An empty cookie sends no Cookie header, which gives a guest's view.
        if (!cookie.empty())
            headers.emplace("Cookie", cookie);
        return answerOf(client.Get(target, headers));
    }

    Answer postLogin(const std::string& account, const std::string& password) const
    {
        httplib::Client client(m_forum->baseUrl());
        client.set_read_timeout(60, 0);
        const httplib::Params fields{{"formhash", m_forum->formhash()},
                                     {"username", account},
                                     {"password", password},
                                     {"loginsubmit", "true"}};
        return answerOf(client.Post(LoginPath, fields));
    }

    // The login cookie ("qf_auth=…") the forum sets, "" when it refuses.
    std::string logIn(const std::string& account, const std::string& password) const
    {
        const Answer answer = postLogin(account, password);
        // A refusal is found by the missing greeting, not by status, since a refused login still
        // answers 200.
        if (answer.body.find(Greeting) == std::string::npos)
            return {};
        // Keeps only name=value, the text before the first ';', which is what a Cookie header
        // carries back.
        return answer.setCookie.substr(0, answer.setCookie.find(';'));
    }

    // Whether the index greets the holder of this cookie as a member; a
    // guest's index shows the login link instead.
    bool greeted(const std::string& cookie) const
    {
        const Answer index = get("/index.php", cookie);
        EXPECT_EQ(index.status, 200);
        const bool member = index.body.find(Greeting) != std::string::npos;
        // Exactly one of the greeting and the login link must appear; both or neither means a
        // broken page.
        EXPECT_NE(member, index.body.find(LoginLink) != std::string::npos) << "neither or both views";
        return member;
    }

    // Waits until the forum has received this many requests (it records
    // them on arrival, before any delay).
    bool receivedRequests(size_t count) const
    {
        // Polls at most 10000 times with 1 ms sleeps, so at least about 10 s. It then returns
        // false, and the caller's ASSERT fails instead of hanging.
        for (int tries = 0; tries < 10000; ++tries) {
            if (m_forum->requests().size() >= count)
                return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

    std::vector<ForumEvent> eventsOf(ForumEvent::Kind kind)
    {
        const std::lock_guard lock(m_mutex);
        // Copies the matches while holding the lock, so callers never touch m_events unlocked.
        std::vector<ForumEvent> matching;
        for (const ForumEvent& event : m_events) {
            if (event.kind == kind)
                matching.push_back(event);
        }
        return matching;
    }

    static Answer answerOf(const httplib::Result& result)
    {
        // An empty Result, with no connection or a reset, becomes the default Answer with status
        // -1.
        return result ? Answer{result->status, result->body, result->get_header_value("Set-Cookie")} : Answer{};
    }

    testing_support::ManualForumClock m_clock;
    std::mutex m_mutex;
    std::vector<ForumEvent> m_events;
    // Declared after the clock, the mutex and the events, so it is destroyed first. The callbacks
    // it holds then never outlive what they use.
    std::unique_ptr<TestForum> m_forum;
};

// gtest's name of a case: its name field.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

// A way to drop logins, and whether each of the two accounts keeps its login afterwards.
struct DropCase {
    const char* name;
    std::function<void(TestForum&)> drop;
    bool demoKeepsLogin;
    bool memberKeepsLogin;
};

void PrintTo(const DropCase& c, std::ostream* os)
{
    *os << c.name;
}

class DropLogins : public ForumSwitches, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropLogins, CookiesNoLongerLogInAndAFreshLoginWorks)
{
    const DropCase& c = GetParam();
    const std::string demo = logIn("demo", "demo123");
    const std::string member = logIn("测试会员", "ceshi123");
    ASSERT_FALSE(demo.empty());
    ASSERT_FALSE(member.empty());
    // These 60 s between login and the greeting requests are what each dropped login's
    // creditedOnline must equal below.
    m_clock.advance(60s);
    ASSERT_TRUE(greeted(demo));
    ASSERT_TRUE(greeted(member));
    // Silent for 30 s before the drop: a forgotten session is not credited that gap.
    m_clock.advance(30s);

    // The drop runs with both accounts logged in and idle for 30 s.
    c.drop(*m_forum);

    EXPECT_EQ(greeted(demo), c.demoKeepsLogin);
    EXPECT_EQ(greeted(member), c.memberKeepsLogin);
    EXPECT_EQ(m_forum->isLoggedIn("demo"), c.demoKeepsLogin);
    EXPECT_EQ(m_forum->isLoggedIn("测试会员"), c.memberKeepsLogin);
    std::vector<std::string> dropped;
    // Each drop must report its account and credit only the 60 s up to the last request.
    for (const ForumEvent& event : eventsOf(ForumEvent::Kind::LoginDropped)) {
        dropped.push_back(event.account);
        EXPECT_EQ(event.creditedOnline, 60s) << event.account;
    }
    std::vector<std::string> expected;
    if (!c.demoKeepsLogin)
        expected.push_back("demo");
    if (!c.memberKeepsLogin)
        expected.push_back("测试会员");
    // The reported accounts must be exactly the ones dropped, demo before the member.
    EXPECT_EQ(dropped, expected);

    // Dropping must not block a fresh login.
    const std::string again = logIn("demo", "demo123");
    EXPECT_TRUE(greeted(again));
}

// dropLogins ends every login. dropLogin ends one account's login and returns true when there was
// one.
const DropCase dropCases[] = {
    {"EveryLogin", [](TestForum& forum) { forum.dropLogins(); }, false, false},
    {"OneAccountsLogin", [](TestForum& forum) { EXPECT_TRUE(forum.dropLogin("demo")); }, false, true},
};

INSTANTIATE_TEST_SUITE_P(TestForum, DropLogins, ::testing::ValuesIn(dropCases), caseName<DropCase>);

TEST_F(ForumSwitches, DroppingWithoutALoginReportsNothing)
{
    // With no login made, dropLogin returns false and neither call reports any event.
    EXPECT_FALSE(m_forum->dropLogin("demo"));
    m_forum->dropLogins();
    EXPECT_TRUE(eventsOf(ForumEvent::Kind::LoginDropped).empty());
}

TEST_F(ForumSwitches, AChangedPasswordRefusesTheOldOneAndKeepsTheLoginMade)
{
    const std::string cookie = logIn("demo", "demo123");
    ASSERT_FALSE(cookie.empty());

    m_forum->setPassword("demo", "changed456");

    const Answer refused = postLogin("demo", "demo123");
    // The old password gets a normal 200 page with the failure text and one LoginFailed event.
    EXPECT_EQ(refused.status, 200);
    EXPECT_NE(refused.body.find("登录失败"), std::string::npos);
    EXPECT_EQ(eventsOf(ForumEvent::Kind::LoginFailed).size(), 1u);
    // The login made before the change keeps working, and the new password logs in.
    EXPECT_TRUE(greeted(cookie));
    EXPECT_TRUE(greeted(logIn("demo", "changed456")));
    // Changing the password of an unknown account throws.
    EXPECT_THROW(m_forum->setPassword("nobody", "x"), std::invalid_argument);
}

TEST_F(ForumSwitches, AStoppedListenerRefusesConnectionsAndComesBackOnTheSamePortWithItsLogins)
{
    const std::string cookie = logIn("demo", "demo123");
    const int port = m_forum->port();

    m_forum->setListening(false);
    m_forum->setListening(false);  // already off: nothing changes
    EXPECT_FALSE(m_forum->isListening());
    // Status -1: with the listener off, the connection is refused.
    EXPECT_EQ(get("/index.php").status, -1);

    m_forum->setListening(true);
    EXPECT_TRUE(m_forum->isListening());
    // Restarting keeps the same port and the logins made before the stop.
    EXPECT_EQ(m_forum->port(), port);
    EXPECT_TRUE(greeted(cookie));
}

TEST_F(ForumSwitches, AStopAnswersARequestHeldBackWith503AndNoPage)
{
    m_forum->setResponseDelay(std::chrono::milliseconds::max());  // past the clock's range: held until stopped
    // Run on another thread, because get blocks until the held request is answered.
    auto held = std::async(std::launch::async, [this] { return get("/index.php"); });
    // Waits until the request has reached the forum, so the stop below meets a request that is
    // really held.
    ASSERT_TRUE(receivedRequests(1));

    m_forum->setListening(false);  // must not wait for the delay

    const Answer answer = held.get();
    // The held request gets 503 with an empty body, not the page it was waiting for.
    EXPECT_EQ(answer.status, 503);
    EXPECT_EQ(answer.body, "");
}

TEST_F(ForumSwitches, ALoginPageDelayAnswersOnceItHasPassed)
{
    // Only a lower bound is checked below.
    m_forum->setLoginPageDelay(200ms);
    const auto start = std::chrono::steady_clock::now();
    const Answer page = get(LoginPath);
    // A lower bound only: a slow machine cannot make it fail.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("</html>"), std::string::npos);
}

// A delay setter, the page it must hold back, and a request it must leave alone.
struct DelayCase {
    const char* name;
    std::function<void(TestForum&, std::chrono::milliseconds)> setDelay;
    std::string heldTarget;
    // A request the delay leaves alone (null: the delay holds every page).
    std::function<Answer(ForumSwitches&)> unaffected;
};

void PrintTo(const DelayCase& c, std::ostream* os)
{
    *os << c.name;
}

class Delays : public ForumSwitches, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(Delays, HoldTheirPagesUntilTheDelayIsLiftedAndNothingElse)
{
    const DelayCase& c = GetParam();
    // One hour, far longer than the test runs, so the held request only ends once the delay is
    // lifted.
    c.setDelay(*m_forum, 1h);
    auto held = std::async(std::launch::async, [this, &c] { return get(c.heldTarget); });
    ASSERT_TRUE(receivedRequests(1));

    if (c.unaffected) {
        // An unaffected request is answered at once while the other one is still held.
        EXPECT_EQ(c.unaffected(*this).status, 200);
    }
    // Checked after the unaffected request, so the held request was still waiting all that time.
    EXPECT_EQ(held.wait_for(0s), std::future_status::timeout);

    c.setDelay(*m_forum, 0ms);  // the waiting request follows the new delay
    const Answer answer = held.get();
    EXPECT_EQ(answer.status, 200);
    // Once released, the held request gets the full page.
    EXPECT_NE(answer.body.find("</html>"), std::string::npos);
}

// Fits setLoginPageDelay to the setDelay signature of the table.
void setLoginPageDelay(TestForum& forum, std::chrono::milliseconds delay)
{
    forum.setLoginPageDelay(delay);
}

// The login page delay holds the GET of LoginPath but neither the index nor the login POST to that
// same target. The response delay holds the index and has no request it leaves alone.
const DelayCase delayCases[] = {
    {"LoginPageNotIndex", setLoginPageDelay, LoginPath,
     [](ForumSwitches& test) { return test.get("/index.php"); }},
    {"LoginPageNotLoginItself", setLoginPageDelay, LoginPath,
     [](ForumSwitches& test) { return test.postLogin("demo", "demo123"); }},
    {"EveryPage", [](TestForum& forum, std::chrono::milliseconds delay) { forum.setResponseDelay(delay); },
     "/index.php", nullptr},
};

// Each case is named by its name field.
INSTANTIATE_TEST_SUITE_P(TestForum, Delays, ::testing::ValuesIn(delayCases), caseName<DelayCase>);

}  // namespace
