// Several browsers on one network host, as the window's two browsers and the
// service's accounts run: each keeps its own cookies, and one browser's end
// leaves the others loading.
#include "HoldBack.h"
#include "LoopbackHttpServer.h"

#include "browser/HeadlessBrowser.h"
#include "browser/NetworkHost.h"
#include "browser/contract/PageText.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <array>
#include <memory>
#include <mutex>

using testing_support::HoldBack;
using testing_support::LoopbackHttpServer;

namespace {

constexpr int WaitMilliseconds = 15000;

class SharedNetwork : public ::testing::Test {
protected:
    SharedNetwork()
    {
        // Each member logs in through a redirect that sets its cookie; every
        // page shows the Cookie header it was asked with.
        m_server.server().Get("/login", [this](const httplib::Request& request, httplib::Response& response) {
            record(request);
            response.status = 302;
            response.set_header("Set-Cookie", "member=" + request.get_param_value("who") + "; Path=/");
            response.set_header("Location", "/home");
        });
        m_server.server().Get("/home", [this](const httplib::Request& request, httplib::Response& response) {
            record(request);
            // A cookie set on the final answer too, after the redirect's.
            response.set_header("Set-Cookie", "seen=" + std::to_string(request.get_header_value("Cookie").size())
                                    + "; Path=/home");
            response.set_content("<p>cookie: " + request.get_header_value("Cookie") + "</p>", "text/html");
        });
        m_server.server().Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            m_slow.wait(HoldBack::Clock::now());
            response.set_content("<p>slow</p>", "text/html");
        });
        m_slow.setDelay(std::chrono::milliseconds(20000));
        m_server.start();
    }

    ~SharedNetwork() override { m_slow.release(); }

    QString url(const std::string& path) const { return QString::fromStdString(m_server.baseUrl() + path); }

    // Navigates and returns the page's text once it is there.
    static std::string load(browser::HeadlessBrowser& browser, const QString& address)
    {
        QSignalSpy completed(&browser, &browser::WebBrowser::documentComplete);
        browser.navigate(address);
        if (!completed.wait(WaitMilliseconds))
            return "(no page)";
        return browser::pageText(browser).toStdString();
    }

    std::vector<std::string> cookiesSentTo(const std::string& path)
    {
        const std::lock_guard lock(m_mutex);
        std::vector<std::string> cookies;
        for (const auto& [requestPath, cookie] : m_requests) {
            if (requestPath == path)
                cookies.push_back(cookie);
        }
        return cookies;
    }

    HoldBack m_slow;
    LoopbackHttpServer m_server;
    browser::NetworkHost m_network;

private:
    void record(const httplib::Request& request)
    {
        const std::lock_guard lock(m_mutex);
        m_requests.emplace_back(request.path, request.get_header_value("Cookie"));
    }

    std::mutex m_mutex;
    std::vector<std::pair<std::string, std::string>> m_requests;  // path, Cookie header
};

TEST_F(SharedNetwork, GivenTwoBrowsersOnOneHostNeitherSeesTheOthersCookies)
{
    browser::HeadlessBrowser alice(m_network);
    browser::HeadlessBrowser bob(m_network);
    browser::HeadlessBrowser guest(m_network);

    EXPECT_EQ(load(alice, url("/login?who=alice")), "cookie: member=alice");
    EXPECT_EQ(load(bob, url("/login?who=bob")), "cookie: member=bob");
    EXPECT_EQ(load(guest, url("/home")), "cookie:");
    // Again, with the cookie of each one's final answer added (the longer path first).
    EXPECT_EQ(load(alice, url("/home")), "cookie: seen=12; member=alice");
    EXPECT_EQ(load(bob, url("/home")), "cookie: seen=10; member=bob");
    EXPECT_EQ(load(guest, url("/home")), "cookie: seen=0");
    EXPECT_EQ(cookiesSentTo("/login"), (std::vector<std::string>{"", ""})) << "no cookie before one's own login";
}

TEST_F(SharedNetwork, GivenABrowserGoneWithItsLoadInFlightTheOthersLoadOn)
{
    browser::HeadlessBrowser stays(m_network);
    auto goes = std::make_unique<browser::HeadlessBrowser>(m_network);
    goes->navigate(url("/slow"));
    EXPECT_EQ(load(stays, url("/login?who=stays")), "cookie: member=stays");
    goes.reset();
    m_slow.release();
    EXPECT_EQ(load(stays, url("/slow")), "slow");
    EXPECT_EQ(load(stays, url("/home")), "cookie: seen=12; member=stays");
}

}  // namespace
