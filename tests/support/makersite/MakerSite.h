#pragma once

#include "HoldBack.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace testing_support {

class SwitchableServer;

// The maker's web site, served on 127.0.0.1 from a thread of its own: the home
// page "/", "/Advertising.htm" and the version file
// "/version/quellon-online.txt". Any other path answers 404 with NotFoundPage.
// Switches make it misbehave the ways the program must cope with; every
// request is recorded. All members may be called from any thread.
class MakerSite {
public:
    // One request as the site received it.
    struct Request {
        std::string path;
        std::vector<std::pair<std::string, std::string>> headers;  // in arrival order

        // The values of every header with this name (case-insensitive).
        std::vector<std::string> headerValues(std::string_view name) const;
    };

    static constexpr std::string_view HomePath = "/";
    static constexpr std::string_view AdvertisingPath = "/Advertising.htm";
    static constexpr std::string_view VersionPath = "/version/quellon-online.txt";
    static constexpr std::string_view DefaultVersionText = "1.0";
    // The home page sets this cookie, as real home pages do, so that a client
    // that keeps cookies between requests gives itself away.
    static constexpr std::string_view HomeCookie = "quellon_visit=1";
    static const std::string NotFoundPage;

    // Listens at once, on the given port or, with 0, on one the system picks.
    // Throws std::runtime_error when the port cannot be bound.
    explicit MakerSite(int port = 0);
    ~MakerSite();
    MakerSite(const MakerSite&) = delete;
    MakerSite& operator=(const MakerSite&) = delete;

    int port() const;
    std::string host() const;     // 127.0.0.1:<port>
    std::string homeUrl() const;  // http://127.0.0.1:<port>, no trailing slash

    // Unreachable: the site stops listening, so connections to its port are
    // refused; reachable again listens on the same port.
    void setReachable(bool reachable);
    // Every answer is held back this long (a stopping site cuts it short). A
    // request already waiting follows a new delay at once.
    void setResponseDelay(std::chrono::milliseconds delay);
    // Every page, the site's own included, answers 404 with NotFoundPage.
    void setNotFound(bool notFound);
    // The home page answers 200 with an empty body.
    void setEmptyHomePage(bool empty);
    // The whole content of the version file, byte for byte.
    void setVersionText(std::string text);

    std::vector<Request> requests() const;
    std::vector<std::string> requestedPaths() const;
    void clearRequests();

private:
    struct Page {
        int status;
        std::string contentType;
        std::string body;
    };

    void installRoutes(httplib::Server& server);
    Page answer(const std::string& path);

    HoldBack m_delay;
    mutable std::mutex m_mutex;  // guards everything below
    bool m_notFound = false;
    bool m_emptyHome = false;
    std::string m_versionText{DefaultVersionText};
    std::vector<Request> m_requests;
    std::unique_ptr<SwitchableServer> m_server;  // last: stopped first
};

}  // namespace testing_support
