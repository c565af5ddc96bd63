#pragma once

#include "ConnectionPolicy.h"
#include "ForumCharset.h"
#include "ForumDialect.h"
#include "ForumFields.h"
#include "ForumPages.h"
#include "ForumVariants.h"
#include "HoldBack.h"
#include "TlsFiles.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace testing_support {

class OnlineLedger;
class SwitchableServer;

struct ForumAccount {
    std::string name;      // UTF-8
    std::string password;  // UTF-8
    std::string nickname = {};  // UTF-8; when set, the forum greets the member by it, never by the name
};

// Something a member did, or that happened to a member's login, reported
// to TestForumOptions::onEvent.
struct ForumEvent {
    // LoginDropped: the forum forgot the login (TestForum::dropLogins).
    enum class Kind { LoginSucceeded, LoginFailed, KeepAlive, LoggedOut, LoginDropped };
    Kind kind;
    std::string account;                       // UTF-8; for a failed login, the name that was sent
    std::chrono::milliseconds creditedOnline;  // the member's total so far (0 for login events)
};

struct TestForumOptions {
    using Clock = std::chrono::steady_clock;

    ForumCharset charset = ForumCharset::Gbk;
    ForumDialect dialect = ForumDialect::Seed;
    ForumVariants variants;
    std::vector<ForumAccount> accounts = defaultAccounts();
    // The longest gap between two requests of a member credited as online.
    std::chrono::milliseconds onlineTimeToLive = std::chrono::minutes(15);
    int port = 0;  // 0: an ephemeral port
    // The clock of the online-time credit; steady_clock::now when empty.
    std::function<Clock::time_point()> clock;
    // Called after each event, outside the forum's lock: on the server's
    // thread for what a request did, on the caller's thread for a dropped login.
    std::function<void(const ForumEvent&)> onEvent;
    // Set: the forum answers https with this certificate.
    std::optional<TlsFiles> tls;
    // How long and for how many requests it keeps a connection.
    ConnectionPolicy connections;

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
// login state and credits online time. Switches make it misbehave the ways
// a real forum does: it forgets logins, changes a password, goes down and
// comes back, answers late. It never prints or logs anything, passwords
// least of all.
//
//   GET  /logging.php?action=login                 the login page
//   POST /logging.php?action=login                 log in (needs formhash and loginsubmit)
//   GET  /logging.php?action=logout&formhash=...   log out
//   GET  /index.php (and /)                        the board index
//
// In the newer dialect the login and logout are at
// /member.php?mod=logging&action=login and ...&action=logout. The variants
// (ForumVariants.h) change what its pages show the ways other sites do.
class TestForum {
public:
    explicit TestForum(TestForumOptions options = {});
    ~TestForum();
    TestForum(const TestForum&) = delete;
    TestForum& operator=(const TestForum&) = delete;

    int port() const;
    std::string baseUrl() const;    // "http://127.0.0.1:<port>" (https with TLS)
    std::string loginUrl() const;   // baseUrl() + "/logging.php?action=login" (in the seed dialect)
    std::string logoutUrl() const;  // baseUrl() + "/logging.php?action=logout" (in the seed dialect)
    std::string indexUrl() const;   // baseUrl() + "/index.php"
    const std::string& formhash() const { return m_formhash; }

    // Recorded on arrival, before any delay holds the answer back.
    std::vector<RecordedRequest> requests() const;
    // The requests to one path ("/logging.php"), in arrival order.
    std::vector<RecordedRequest> requestsTo(const std::string& path) const;
    void clearRequests();

    bool isLoggedIn(const std::string& account) const;
    std::chrono::milliseconds creditedOnline(const std::string& account) const;

    // The switches below may be called from any thread while the forum
    // serves; setListening not from onEvent, which runs on the server's thread.

    // Forgets every login, as a restarted forum or an expired session does:
    // the members' cookies no longer log them in, so their pages show the
    // guest view. Reports LoginDropped for each member who was logged in.
    void dropLogins();
    // Forgets one account's login the same way; false when it had none.
    bool dropLogin(const std::string& account);
    // From now on the account logs in with this password only; logins
    // already made stay. Throws std::invalid_argument for an unknown account.
    void setPassword(const std::string& account, std::string password);
    // Off: the forum stops listening, so connections to its port are
    // refused, and a request held back by a delay is answered 503 with an
    // empty body. On: it listens on the same port again, logins kept.
    // Throws std::runtime_error when the port cannot be bound again.
    void setListening(bool listening);
    bool isListening() const;
    // Every answer is held back this long after its request arrived.
    void setResponseDelay(std::chrono::milliseconds delay);
    // The login page (a GET of it, not the login itself) is held back this
    // long; with both delays set, the longer one counts. A request already
    // waiting follows a new delay at once.
    void setLoginPageDelay(std::chrono::milliseconds delay);

private:
    struct Reply;
    void installRoutes(httplib::Server& server);
    bool holdBack(const RecordedRequest& request, HoldBack::Clock::time_point arrival);
    Reply handle(const RecordedRequest& request, const std::string& cookieHeader);
    Reply logIn(const RecordedRequest& request);
    Reply logOut(const RecordedRequest& request, const std::string& member);
    std::string memberFor(const std::string& cookieHeader) const;
    PageContext pageContext(const std::string& member) const;  // member "": a guest; m_mutex held
    // Its nickname, else its name (capitalised in the name-case variant); m_mutex held.
    std::string shownName(const std::string& account) const;
    std::string page(const std::string& utf8Html) const;
    void report(const ForumEvent& event) const;
    std::vector<ForumEvent> dropLoginsWhere(const std::function<bool(const std::string& account)>& matches);

    TestForumOptions m_options;
    std::string m_formhash;
    HoldBack m_everyPageDelay;  // each has a lock of its own
    HoldBack m_loginPageDelay;
    mutable std::mutex m_mutex;  // guards everything below
    std::vector<RecordedRequest> m_requests;
    std::unique_ptr<OnlineLedger> m_ledger;
    std::vector<std::pair<std::string, std::string>> m_sessions;  // login cookie value, account
    std::unique_ptr<SwitchableServer> m_server;  // last: stopped first
};

}  // namespace testing_support
