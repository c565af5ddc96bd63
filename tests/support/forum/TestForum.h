#pragma once

#include "ForumCharset.h"
#include "ForumFields.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

class LoopbackHttpServer;
class OnlineLedger;

struct ForumAccount {
    std::string name;      // UTF-8
    std::string password;  // UTF-8
};

// Something a member did, reported to TestForumOptions::onEvent.
struct ForumEvent {
    enum class Kind { LoginSucceeded, LoginFailed, KeepAlive, LoggedOut };
    Kind kind;
    std::string account;                       // UTF-8; for a failed login, the name that was sent
    std::chrono::milliseconds creditedOnline;  // the member's total so far (0 for login events)
};

struct TestForumOptions {
    using Clock = std::chrono::steady_clock;

    ForumCharset charset = ForumCharset::Gbk;
    std::vector<ForumAccount> accounts = defaultAccounts();
    // The longest gap between two requests of a member credited as online.
    std::chrono::milliseconds onlineTimeToLive = std::chrono::minutes(15);
    int port = 0;  // 0: an ephemeral port
    // The clock of the online-time credit; steady_clock::now when empty.
    std::function<Clock::time_point()> clock;
    // Called on the server's thread after each event, outside the forum's lock.
    std::function<void(const ForumEvent&)> onEvent;

    // "demo"/"demo123" and "测试会员"/"ceshi123".
    static std::vector<ForumAccount> defaultAccounts();
};

// One request as the forum received it.
struct RecordedRequest {
    std::string method;
    std::string path;
    std::string query;  // raw, as sent
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;   // raw bytes, as sent
    FieldList fields;   // query then urlencoded or multipart body fields, decoded to UTF-8

    std::string header(const std::string& name) const;  // first match, any case; "" when absent
    std::string field(const std::string& name) const { return fieldValue(fields, name); }
    bool hasField(const std::string& name) const { return testing_support::hasField(fields, name); }
};

// A classic PHP-style forum on 127.0.0.1 for tests and the demo: a login
// page with a header search form and a login form inside a layout table,
// login and logout with a formhash, a login cookie, a board index, message
// pages with meta refresh. It records every request, keeps each member's
// login state and credits online time. It never prints or logs anything,
// passwords least of all.
//
//   GET  /logging.php?action=login                 the login page
//   POST /logging.php?action=login                 log in (needs formhash and loginsubmit)
//   GET  /logging.php?action=logout&formhash=...   log out
//   GET  /index.php (and /)                        the board index
class TestForum {
public:
    explicit TestForum(TestForumOptions options = {});
    ~TestForum();
    TestForum(const TestForum&) = delete;
    TestForum& operator=(const TestForum&) = delete;

    int port() const;
    std::string baseUrl() const;    // "http://127.0.0.1:<port>"
    std::string loginUrl() const;   // baseUrl() + "/logging.php?action=login"
    std::string logoutUrl() const;  // baseUrl() + "/logging.php?action=logout"
    std::string indexUrl() const;   // baseUrl() + "/index.php"
    const std::string& formhash() const { return m_formhash; }

    std::vector<RecordedRequest> requests() const;
    // The requests to one path ("/logging.php"), in arrival order.
    std::vector<RecordedRequest> requestsTo(const std::string& path) const;
    void clearRequests();

    bool isLoggedIn(const std::string& account) const;
    std::chrono::milliseconds creditedOnline(const std::string& account) const;

private:
    struct Reply;
    void installRoutes();
    Reply handle(const RecordedRequest& request, const std::string& cookieHeader);
    Reply logIn(const RecordedRequest& request);
    Reply logOut(const RecordedRequest& request, const std::string& member);
    std::string memberFor(const std::string& cookieHeader) const;
    std::string page(const std::string& utf8Html) const;
    void report(const ForumEvent& event) const;

    TestForumOptions m_options;
    std::string m_formhash;
    mutable std::mutex m_mutex;  // guards everything below
    std::vector<RecordedRequest> m_requests;
    std::unique_ptr<OnlineLedger> m_ledger;
    std::vector<std::pair<std::string, std::string>> m_sessions;  // login cookie value, account
    std::unique_ptr<LoopbackHttpServer> m_server;  // last: stopped first
};

}  // namespace testing_support
