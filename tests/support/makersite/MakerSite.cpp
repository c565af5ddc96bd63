/*
 * Serves a small fixed web site through a SwitchableServer. A single catch-all GET route records
 * each request's path and headers under m_mutex, waits out the HoldBack delay, then asks answer()
 * which page the current switches give. The setters change those switches under the same lock, so
 * a switch flipped from another thread takes effect on the next answer, even for a request that
 * was already waiting. The delay object is handed to the server together with the route installer.
 */
#include "MakerSite.h"

#include "SwitchableServer.h"

#include <algorithm>
#include <cctype>

namespace testing_support {

namespace {

constexpr const char* HtmlType = "text/html; charset=utf-8";

const std::string HomePage =
    "<!DOCTYPE html>\n"
    "<html><head><meta charset=\"utf-8\"><title>Tesselin软件工作室</title></head>\n"
    "<body><h1>Tesselin软件工作室</h1>\n"
    "<p>【Quellon挂机】 1.0 <a href=\"/version/quellon-online.txt\">版本</a></p>\n"
    "</body></html>\n";

const std::string AdvertisingPage =
    "<!DOCTYPE html>\n"
    "<html><head><meta charset=\"utf-8\"><title>广告</title></head>\n"
    "<body><p>Tesselin软件工作室 广告位</p></body></html>\n";

// Lowers both sides byte by byte and needs equal lengths, so "Cookie" matches "cookie" but not
// "Cookies". The unsigned char parameters keep std::tolower defined for UTF-8 bytes above 127.
bool sameHeaderName(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

const std::string MakerSite::NotFoundPage =
    "<!DOCTYPE html>\n"
    "<html><head><title>404 Not Found</title></head>\n"
    "<body><h1>Not Found</h1><p>The requested page does not exist on this site.</p></body></html>\n";

// Walks the headers in arrival order, so a header sent twice yields two entries. The result is
// empty when the name is absent.
std::vector<std::string> MakerSite::Request::headerValues(std::string_view name) const
{
    std::vector<std::string> values;
    for (const auto& [headerName, value] : headers) {
        if (sameHeaderName(headerName, name))
            values.push_back(value);
    }
    return values;
}

// m_server is declared last, so m_delay and the other state already exist when the route installer
// and &m_delay are handed over. It is also destroyed first, so the server stops before the state
// its handlers touch goes away.
MakerSite::MakerSite(int port)
    : m_server(std::make_unique<SwitchableServer>(
          port, [this](httplib::Server& server) { installRoutes(server); }, std::vector<HoldBack*>{&m_delay}))
{
}

// Defined here, where SwitchableServer is a complete type, because the unique_ptr's deleter needs
// it.
MakerSite::~MakerSite() = default;

int MakerSite::port() const
{
    return m_server->port();
}

std::string MakerSite::host() const
{
    // Has no scheme, for use in a Host header or in homeUrl.
    return "127.0.0.1:" + std::to_string(port());
}

std::string MakerSite::homeUrl() const
{
    return "http://" + host();
}

void MakerSite::setReachable(bool reachable)
{
    m_server->setListening(reachable);
}

void MakerSite::setResponseDelay(std::chrono::milliseconds delay)
{
    m_delay.setDelay(delay);
}

void MakerSite::setNotFound(bool notFound)
{
    const std::lock_guard lock(m_mutex);
    m_notFound = notFound;
}

void MakerSite::setEmptyHomePage(bool empty)
{
    const std::lock_guard lock(m_mutex);
    m_emptyHome = empty;
}

void MakerSite::setVersionText(std::string text)
{
    const std::lock_guard lock(m_mutex);
    m_versionText = std::move(text);
}

// Copies under the lock, so the caller can iterate while new requests keep arriving.
std::vector<MakerSite::Request> MakerSite::requests() const
{
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

std::vector<std::string> MakerSite::requestedPaths() const
{
    const std::lock_guard lock(m_mutex);
    std::vector<std::string> paths;
    for (const Request& request : m_requests)
        paths.push_back(request.path);
    return paths;
}

void MakerSite::clearRequests()
{
    const std::lock_guard lock(m_mutex);
    m_requests.clear();
}

void MakerSite::installRoutes(httplib::Server& server)
{
    // The ".*" pattern makes this one handler answer every GET path. The lookup of a page is left
    // to answer().
    server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        // Taken before the lock, so the delay counts from arrival and not from when the lock was
        // free.
        const auto arrival = HoldBack::Clock::now();
        Request recorded{request.path, {request.headers.begin(), request.headers.end()}};
        {
            const std::lock_guard lock(m_mutex);
            m_requests.push_back(std::move(recorded));
        }
        m_delay.wait(arrival);
        // Decided after the wait, so the switches as they stand at answer time count.
        const Page page = answer(request.path);
        response.status = page.status;
        // The cookie is set only on a 200 for "/". With setNotFound the home page sets no cookie,
        // while an empty home page still sets it.
        if (page.status == 200 && request.path == HomePath)
            response.set_header("Set-Cookie", std::string(HomeCookie) + "; Path=/");
        response.set_content(page.body, page.contentType.c_str());
    });
}

// The not-found switch is tested first, so it overrides all three known paths. Paths must match
// exactly: "/index.html" gets 404. Traced: "/version/quellon-online.txt" with no switches set
// gives 200, text/plain, "1.0".
MakerSite::Page MakerSite::answer(const std::string& path)
{
    const std::lock_guard lock(m_mutex);
    const bool known = path == HomePath || path == AdvertisingPath || path == VersionPath;
    if (m_notFound || !known)
        return {404, HtmlType, NotFoundPage};
    if (path == HomePath)
        return {200, HtmlType, m_emptyHome ? std::string() : HomePage};
    if (path == AdvertisingPath)
        return {200, HtmlType, AdvertisingPage};
    // The version text is sent as set, byte for byte, with no charset in its type.
    return {200, "text/plain", m_versionText};
}

}  // namespace testing_support
