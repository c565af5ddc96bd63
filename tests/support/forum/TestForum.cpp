/*
 * Runs a scripted forum on a SwitchableServer. Every GET and POST is recorded and held back by the
 * page and login delays. handle then answers it: it finds the member from the login cookie,
 * credits online time in an OnlineLedger, and renders the page in the forum's charset. Sessions,
 * recorded requests, accounts and the ledger are shared between server threads and the test under
 * one mutex. Events are reported to onEvent after that mutex is released.
 */
#include "TestForum.h"

#include "ForumPages.h"
#include "OnlineLedger.h"
#include "SwitchableServer.h"

#include <algorithm>
#include <cctype>
#include <random>
#include <stdexcept>

namespace testing_support {

namespace {

// The cookie that carries a session token: logIn sets it and logOut expires it.
constexpr char LoginCookie[] = "qf_auth";

std::string randomHex(size_t length)
{
    // thread_local keeps concurrent server threads from sharing one generator's state; each is
    // seeded once from random_device.
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < length; ++i)
        text += digits[generator() % 16];
    return text;
}

bool equalsIgnoringCase(const std::string& a, const std::string& b)
{
    // The sizes are compared first, so std::equal never reads past the end of b. Bytes go through
    // unsigned char because tolower on a negative char, as in UTF-8 names, is undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The value of one cookie in a Cookie header, "" when absent.
std::string cookieValue(const std::string& cookieHeader, const std::string& name)
{
    size_t start = 0;
    // Splits on ';' and trims leading spaces. For "a=1; qf_auth=ab" and the name qf_auth, the
    // second pair matches and "ab" is returned. Matching on the name plus '=' keeps "qf_authx=1"
    // from matching.
    while (start < cookieHeader.size()) {
        size_t end = cookieHeader.find(';', start);
        if (end == std::string::npos)
            end = cookieHeader.size();
        std::string pair = cookieHeader.substr(start, end - start);
        pair.erase(0, pair.find_first_not_of(' '));
        if (pair.compare(0, name.size() + 1, name + "=") == 0)
            return pair.substr(name.size() + 1);
        start = end + 1;
    }
    return {};
}

bool isKnownPage(const std::string& path)
{
    static const char* const pages[] = {"/search.php", "/register.php", "/member.php", "/faq.php",
                                        "/stats.php", "/viewthread.php", "/space.php", "/memcp.php",
                                        "/pm.php", "/misc.php", "/memberlist.php", "/tag.php",
                                        "/rss.php", "/announcement.php", "/redirect.php"};
    // Paths are compared exactly; any other path that is neither the index nor the logging page
    // gets a 404 from handle.
    return std::any_of(std::begin(pages), std::end(pages), [&path](const char* page) { return path == page; });
}

// The request with its fields decoded from the forum's charset.
RecordedRequest recordedFrom(const httplib::Request& request, ForumCharset charset)
{
    RecordedRequest recorded;
    recorded.method = request.method;
    recorded.path = request.path;
    const size_t question = request.target.find('?');
    // The query is cut from the raw target. Its fields come first, then any from the body.
    recorded.query = question == std::string::npos ? std::string() : request.target.substr(question + 1);
    recorded.headers.assign(request.headers.begin(), request.headers.end());
    recorded.body = request.body;
    recorded.fields = parseUrlEncoded(recorded.query, charset);
    // Multipart parts contribute their name and content. A urlencoded body is recognised by
    // prefix, so a trailing charset parameter still matches. Any other body adds no fields.
    if (request.is_multipart_form_data()) {
        for (const auto& [name, part] : request.files)
            recorded.fields.emplace_back(toUtf8(name, charset), toUtf8(part.content, charset));
    } else if (request.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0) {
        const FieldList bodyFields = parseUrlEncoded(request.body, charset);
        recorded.fields.insert(recorded.fields.end(), bodyFields.begin(), bodyFields.end());
    }
    return recorded;
}

// A request to the page that logs members in and out: /logging.php, or
// in the newer dialect /member.php?mod=logging.
bool isLogging(const RecordedRequest& request, ForumDialect dialect)
{
    if (dialect == ForumDialect::Newer)
        return request.path == "/member.php" && request.field("mod") == "logging";
    return request.path == "/logging.php";
}

bool isLoginPage(const RecordedRequest& request, ForumDialect dialect)
{
    // Only a GET of the login form counts, so a login POST to the same page is not slowed by the
    // login page delay.
    return request.method == "GET" && isLogging(request, dialect) && request.field("action") == "login";
}

}  // namespace

// Built by handle under the mutex. serve then copies its status, cookie and converted html into
// the response and reports its events outside the lock.
struct TestForum::Reply {
    int status = 200;
    std::string html;  // UTF-8
    std::string setCookie;
    std::vector<ForumEvent> events;
};

std::vector<ForumAccount> TestForumOptions::defaultAccounts()
{
    return {{"demo", "demo123"}, {"测试会员", "ceshi123"}};
}

std::string RecordedRequest::header(const std::string& name) const
{
    // Names compare without regard to case; when a header repeats, the first match wins, and an
    // absent header gives "".
    const auto it = std::find_if(headers.begin(), headers.end(),
                                 [&name](const auto& h) { return equalsIgnoringCase(h.first, name); });
    return it == headers.end() ? std::string() : it->second;
}

// The formhash is drawn once per forum, so every page carries the same value and logIn and logOut
// reject any other.
TestForum::TestForum(TestForumOptions options)
    : m_options(std::move(options))
    , m_formhash(randomHex(8))
    , m_ledger(std::make_unique<OnlineLedger>(m_options.onlineTimeToLive))
{
    // With no clock given, the real steady clock is used. A supplied clock, such as one moved by
    // hand, makes the credited time exact.
    if (!m_options.clock)
        m_options.clock = [] { return std::chrono::steady_clock::now(); };
    // Built in the body, after every member is initialised, because it starts listening at once
    // and requests may reach installRoutes' handlers straight away. Both hold-backs are released
    // on each stop.
    m_server = std::make_unique<SwitchableServer>(
        m_options.port, [this](httplib::Server& server) { installRoutes(server); },
        std::vector<HoldBack*>{&m_everyPageDelay, &m_loginPageDelay}, m_options.tls, m_options.connections);
}

TestForum::~TestForum() = default;

int TestForum::port() const
{
    return m_server->port();
}

std::string TestForum::baseUrl() const
{
    return m_server->baseUrl();
}

std::string TestForum::loginUrl() const
{
    return baseUrl() + "/" + loginPath(m_options.dialect);
}

std::string TestForum::logoutUrl() const
{
    return baseUrl() + "/" + logoutPath(m_options.dialect);
}

std::string TestForum::indexUrl() const
{
    return baseUrl() + "/index.php";
}

std::vector<RecordedRequest> TestForum::requests() const
{
    const std::lock_guard lock(m_mutex);
    // Returns a copy, so callers can read it while server threads keep appending.
    return m_requests;
}

std::vector<RecordedRequest> TestForum::requestsTo(const std::string& path) const
{
    const std::lock_guard lock(m_mutex);
    std::vector<RecordedRequest> matching;
    std::copy_if(m_requests.begin(), m_requests.end(), std::back_inserter(matching),
                 [&path](const RecordedRequest& r) { return r.path == path; });
    return matching;
}

void TestForum::clearRequests()
{
    const std::lock_guard lock(m_mutex);
    m_requests.clear();
}

bool TestForum::isLoggedIn(const std::string& account) const
{
    const std::lock_guard lock(m_mutex);
    return m_ledger->isLoggedIn(account);
}

std::chrono::milliseconds TestForum::creditedOnline(const std::string& account) const
{
    const std::lock_guard lock(m_mutex);
    return m_ledger->credited(account);
}

void TestForum::dropLogins()
{
    // dropLoginsWhere has released the mutex by now, so onEvent runs without it held.
    for (const ForumEvent& event : dropLoginsWhere([](const std::string&) { return true; }))
        report(event);
}

bool TestForum::dropLogin(const std::string& account)
{
    const auto dropped = dropLoginsWhere([&account](const std::string& member) { return member == account; });
    for (const ForumEvent& event : dropped)
        report(event);
    return !dropped.empty();
}

std::vector<ForumEvent> TestForum::dropLoginsWhere(const std::function<bool(const std::string& account)>& matches)
{
    const std::lock_guard lock(m_mutex);
    std::vector<ForumEvent> dropped;
    // An account with several sessions yields one event: drop clears its login, so isLoggedIn is
    // false for its later sessions. Every matching session is still erased below.
    for (const auto& [token, account] : m_sessions) {
        if (matches(account) && m_ledger->isLoggedIn(account))
            dropped.push_back({ForumEvent::Kind::LoginDropped, account, m_ledger->drop(account)});
    }
    std::erase_if(m_sessions, [&matches](const auto& session) { return matches(session.second); });
    return dropped;
}

void TestForum::setPassword(const std::string& account, std::string password)
{
    // Locked because logIn reads the accounts on server threads; an unknown name throws instead of
    // adding an account.
    const std::lock_guard lock(m_mutex);
    auto& accounts = m_options.accounts;
    const auto it = std::find_if(accounts.begin(), accounts.end(),
                                 [&account](const ForumAccount& known) { return known.name == account; });
    if (it == accounts.end())
        throw std::invalid_argument("the test forum has no account " + account);
    it->password = std::move(password);
}

void TestForum::setListening(bool listening)
{
    m_server->setListening(listening);
}

bool TestForum::isListening() const
{
    return m_server->isListening();
}

void TestForum::setResponseDelay(std::chrono::milliseconds delay)
{
    m_everyPageDelay.setDelay(delay);
}

void TestForum::setLoginPageDelay(std::chrono::milliseconds delay)
{
    m_loginPageDelay.setDelay(delay);
}

void TestForum::installRoutes(httplib::Server& server)
{
    auto serve = [this](const httplib::Request& request, httplib::Response& response) {
        // Taken before decoding and recording, so the delay counts from when the handler first saw
        // the request.
        const auto arrival = HoldBack::Clock::now();
        const RecordedRequest recorded = recordedFrom(request, m_options.charset);
        {
            const std::lock_guard lock(m_mutex);
            // Every request is recorded before any delay, including those that end in 503 because
            // the server stopped.
            m_requests.push_back(recorded);
        }
        if (!holdBack(recorded, arrival)) {
            // The forum went down before it answered.
            response.status = 503;
            return;
        }
        Reply reply = handle(recorded, request.get_header_value("Cookie"));
        response.status = reply.status;
        if (!reply.setCookie.empty())
            response.set_header("Set-Cookie", reply.setCookie);
        // The page is built in UTF-8 and converted here to the forum's charset, and the
        // Content-Type names that same charset.
        response.set_content(page(reply.html), std::string("text/html; charset=") + charsetLabel(m_options.charset));
        for (const ForumEvent& event : reply.events)
            report(event);
    };
    // Every path goes to serve; handle chooses the 404s itself.
    server.Get(".*", serve);
    server.Post(".*", serve);
}

bool TestForum::holdBack(const RecordedRequest& request, HoldBack::Clock::time_point arrival)
{
    // Both waits count from the same arrival, so a 1 s page delay and a 3 s login delay hold the
    // login page 3 s in all, not 4. A release during either wait gives false, and the second wait
    // is skipped if the first was released.
    return m_everyPageDelay.wait(arrival)
        && (!isLoginPage(request, m_options.dialect) || m_loginPageDelay.wait(arrival));
}

TestForum::Reply TestForum::handle(const RecordedRequest& request, const std::string& cookieHeader)
{
    // Holds the forum mutex for the whole reply, so sessions, ledger and accounts stay consistent
    // with one another during a request.
    const std::lock_guard lock(m_mutex);
    const std::string member = memberFor(cookieHeader);
    const std::string action = request.field("action");
    const bool logging = isLogging(request, m_options.dialect);
    const bool loggingOut = logging && action == "logout";

    Reply reply;
    // A logout is left to logOut, which credits the gap itself and reports LoggedOut rather than a
    // KeepAlive.
    if (!member.empty() && !loggingOut) {
        const auto credited = m_ledger->touch(member, m_options.clock());
        reply.events.push_back({ForumEvent::Kind::KeepAlive, member, credited});
    }
    PageContext context = pageContext(member);

    if (logging) {
        if (loggingOut)
            return logOut(request, member);
        // A login POST from a member already logged in keeps that member's keep-alive, placed
        // before the login's own events.
        if (action == "login" && request.method == "POST") {
            Reply login = logIn(request);
            login.events.insert(login.events.begin(), reply.events.begin(), reply.events.end());
            return login;
        }
        reply.html = loginPage(context);
    } else if (request.path == "/" || request.path == "/index.php") {
        reply.html = indexPage(context);
    } else if (isKnownPage(request.path)) {
        // The page name is the path without its leading slash: "stats.php" for /stats.php.
        reply.html = plainPage(context, request.path.substr(1));
    } else {
        reply.status = 404;
        reply.html = notFoundPage(context);
    }
    return reply;
}

TestForum::Reply TestForum::logIn(const RecordedRequest& request)
{
    Reply reply;
    // The context starts as a guest's even when a member posts, so every failed attempt renders
    // the guest's view.
    PageContext context = pageContext({});
    // Like the real thing, a post without the button's name=value pair or
    // with a stale formhash only shows the form again.
    if (!request.hasField("loginsubmit") || request.field("formhash") != m_formhash) {
        reply.html = loginPage(context);
        return reply;
    }
    const std::string name = request.field("username");
    const std::string password = request.field("password");
    if (name.empty() || password.empty()) {
        reply.html = messagePage(context, "用户名或密码为空，请返回重新填写。", std::nullopt);
        // The event carries the submitted name, empty or not, and no credited time.
        reply.events.push_back({ForumEvent::Kind::LoginFailed, name, {}});
        return reply;
    }
    const auto& accounts = m_options.accounts;
    // Name and password must both match one account exactly; nameInOtherCase only changes how
    // names are shown, not which are accepted.
    const bool known = std::any_of(accounts.begin(), accounts.end(), [&](const ForumAccount& account) {
        return account.name == name && account.password == password;
    });
    if (!known) {
        reply.html = messagePage(context, refusalMessage(m_options.dialect), std::nullopt);
        reply.events.push_back({ForumEvent::Kind::LoginFailed, name, {}});
        return reply;
    }
    const std::string token = randomHex(16);
    // Each successful login adds a new session, so one account can hold several tokens at once;
    // its logout removes them all.
    m_sessions.emplace_back(token, name);
    // Restarts the member's last-seen time at now, so time before this login is never credited,
    // while earlier credit is kept.
    m_ledger->logIn(name, m_options.clock());
    reply.setCookie = std::string(LoginCookie) + "=" + token + "; path=/; HttpOnly";
    context = pageContext(name);
    reply.html = messagePage(context, welcomeMessage(m_options.dialect, context.shownName), "index.php");
    // The reported time is the credit carried over from earlier logins, since this login has
    // credited nothing yet.
    reply.events.push_back({ForumEvent::Kind::LoginSucceeded, name, m_ledger->credited(name)});
    return reply;
}

TestForum::Reply TestForum::logOut(const RecordedRequest& request, const std::string& member)
{
    Reply reply;
    PageContext context = pageContext(member);
    // A guest asking to log out gets a message and no events.
    if (member.empty()) {
        reply.html = messagePage(context, "您已经以游客身份浏览论坛。", "index.php");
        return reply;
    }
    if (request.field("formhash") != m_formhash) {
        // A logout refused for its formhash still counts as a request by the member. handle
        // skipped the touch for logouts, so the gap is credited here, with no event.
        m_ledger->touch(member, m_options.clock());
        reply.html = messagePage(context, "请求来路不明，请返回重试。", std::nullopt);
        return reply;
    }
    // With this variant, only confirm=yes ends the login; otherwise the confirmation page is
    // served and the gap is credited as above.
    if (m_options.variants.logoutConfirmation && request.field("confirm") != "yes") {
        m_ledger->touch(member, m_options.clock());
        reply.html = logoutConfirmationPage(context);
        return reply;
    }
    const auto credited = m_ledger->logOut(member, m_options.clock());
    // Every session of the account ends, not only the one whose cookie was sent.
    std::erase_if(m_sessions, [&member](const auto& session) { return session.second == member; });
    reply.setCookie = std::string(LoginCookie) + "=deleted; path=/; Max-Age=0";
    context.member.reset();
    reply.html = messagePage(context, "您已退出论坛，现在将以游客身份转入退出前页面。", "index.php");
    reply.events.push_back({ForumEvent::Kind::LoggedOut, member, credited});
    return reply;
}

std::string TestForum::memberFor(const std::string& cookieHeader) const
{
    // A token counts only while its session exists and the ledger still holds the account logged
    // in; in every other case the request is a guest's.
    const std::string token = cookieValue(cookieHeader, LoginCookie);
    if (token.empty())
        return {};
    const auto it = std::find_if(m_sessions.begin(), m_sessions.end(),
                                 [&token](const auto& session) { return session.first == token; });
    return it != m_sessions.end() && m_ledger->isLoggedIn(it->second) ? it->second : std::string();
}

PageContext TestForum::pageContext(const std::string& member) const
{
    // An empty member becomes no member in the context, so the page renders the guest's view.
    return PageContext{m_options.charset, m_options.dialect, m_formhash,
                       member.empty() ? std::nullopt : std::optional(member), shownName(member), m_options.variants};
}

std::string TestForum::shownName(const std::string& account) const
{
    const auto& accounts = m_options.accounts;
    const auto it = std::find_if(accounts.begin(), accounts.end(),
                                 [&account](const ForumAccount& known) { return known.name == account; });
    // A nickname set on the account is shown as given and takes precedence over the
    // nameInOtherCase variant.
    if (it != accounts.end() && !it->nickname.empty())
        return it->nickname;
    std::string shown = account;
    // Only the first byte is uppercased: "demo" shows as "Demo".
    if (m_options.variants.nameInOtherCase && !shown.empty())
        shown[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(shown[0])));
    return shown;
}

std::string TestForum::page(const std::string& utf8Html) const
{
    return fromUtf8(utf8Html, m_options.charset);
}

void TestForum::report(const ForumEvent& event) const
{
    // With no onEvent set, events are simply dropped.
    if (m_options.onEvent)
        m_options.onEvent(event);
}

}  // namespace testing_support
