#include "MakerSite.h"

#include "LoopbackHttpServer.h"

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

bool sameHeaderName(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

const std::string MakerSite::NotFoundPage =
    "<!DOCTYPE html>\n"
    "<html><head><title>404 Not Found</title></head>\n"
    "<body><h1>Not Found</h1><p>The requested page does not exist on this site.</p></body></html>\n";

std::vector<std::string> MakerSite::Request::headerValues(std::string_view name) const
{
    std::vector<std::string> values;
    for (const auto& [headerName, value] : headers) {
        if (sameHeaderName(headerName, name))
            values.push_back(value);
    }
    return values;
}

MakerSite::MakerSite(int port)
    : m_port(port)
{
    startListening();
}

MakerSite::~MakerSite()
{
    stopListening();
}

std::string MakerSite::host() const
{
    return "127.0.0.1:" + std::to_string(m_port);
}

std::string MakerSite::homeUrl() const
{
    return "http://" + host();
}

void MakerSite::setReachable(bool reachable)
{
    if (reachable)
        startListening();
    else
        stopListening();
}

void MakerSite::setResponseDelay(std::chrono::milliseconds delay)
{
    const std::lock_guard lock(m_mutex);
    m_delay = delay;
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

void MakerSite::startListening()
{
    const std::lock_guard listening(m_listeningMutex);
    if (m_server)
        return;
    auto server = std::make_unique<LoopbackHttpServer>();
    server->server().Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        Request recorded{request.path, {request.headers.begin(), request.headers.end()}};
        {
            const std::lock_guard lock(m_mutex);
            m_requests.push_back(std::move(recorded));
        }
        holdBack();
        const Page page = answer(request.path);
        response.status = page.status;
        if (page.status == 200 && request.path == HomePath)
            response.set_header("Set-Cookie", std::string(HomeCookie) + "; Path=/");
        response.set_content(page.body, page.contentType.c_str());
    });
    // The first start with port 0 takes a port the system picks; every
    // later one listens on that same port again.
    server->start(m_port);
    m_port = server->port();
    m_server = std::move(server);
}

void MakerSite::stopListening()
{
    const std::lock_guard listening(m_listeningMutex);
    if (!m_server)
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_stopRequested.notify_all();
    m_server->stop();
    m_server.reset();
    const std::lock_guard lock(m_mutex);
    m_stopping = false;
}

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
    return {200, "text/plain", m_versionText};
}

void MakerSite::holdBack()
{
    std::unique_lock lock(m_mutex);
    m_stopRequested.wait_for(lock, m_delay, [this] { return m_stopping; });
}

}  // namespace testing_support
