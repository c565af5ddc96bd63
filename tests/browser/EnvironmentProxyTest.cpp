#include "CapturedLog.h"

#include "browser/EnvironmentProxy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ProxyCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> environment;
    const char* scheme;
    const char* host;
    QNetworkProxy::ProxyType type;
    const char* proxyHost;
    int port;
};

class EnvironmentProxy : public ::testing::TestWithParam<ProxyCase> {};

TEST_P(EnvironmentProxy, NamesTheProxyCommandLineToolsWouldUse)
{
    const ProxyCase& c = GetParam();
    QProcessEnvironment environment;
    for (const auto& [name, value] : c.environment)
        environment.insert(QLatin1String(name), QLatin1String(value));
    const QNetworkProxy proxy =
        browser::EnvironmentProxies(environment).forServer(QLatin1String(c.scheme), QLatin1String(c.host));
    EXPECT_EQ(proxy.type(), c.type);
    EXPECT_EQ(proxy.hostName().toStdString(), c.proxyHost);
    EXPECT_EQ(proxy.port(), c.port);
}

const ProxyCase ProxyCases[] = {
    {"Nothing", {}, "http", "bbs.example.org", QNetworkProxy::NoProxy, "", 0},
    {"HttpProxy", {{"http_proxy", "http://proxy.lan:3128"}}, "http", "bbs.example.org", QNetworkProxy::HttpProxy,
     "proxy.lan", 3128},
    {"HttpProxyNotForHttps", {{"http_proxy", "http://proxy.lan:3128"}}, "https", "bbs.example.org",
     QNetworkProxy::NoProxy, "", 0},
    {"UpperCaseHttpIgnored", {{"HTTP_PROXY", "http://proxy.lan:3128"}}, "http", "bbs.example.org",
     QNetworkProxy::NoProxy, "", 0},
    {"HttpsProxyWithoutSchemeOrPort", {{"HTTPS_PROXY", "proxy.lan"}}, "https", "bbs.example.org",
     QNetworkProxy::HttpProxy, "proxy.lan", 8080},
    {"AllProxySocks", {{"all_proxy", "socks5h://user:pw@socks.lan"}}, "https", "bbs.example.org",
     QNetworkProxy::Socks5Proxy, "socks.lan", 1080},
    {"SpecificBeforeAll", {{"all_proxy", "socks5://socks.lan"}, {"https_proxy", "http://proxy.lan:3128"}}, "https",
     "bbs.example.org", QNetworkProxy::HttpProxy, "proxy.lan", 3128},
    {"NoProxyDomain", {{"http_proxy", "proxy.lan:3128"}, {"no_proxy", "localhost, .example.org"}}, "http",
     "bbs.example.org", QNetworkProxy::NoProxy, "", 0},
    {"NoProxyNameIsNotASuffixOfAnother", {{"http_proxy", "proxy.lan:3128"}, {"no_proxy", "example.org"}}, "http",
     "badexample.org", QNetworkProxy::HttpProxy, "proxy.lan", 3128},
    {"NoProxyStar", {{"http_proxy", "proxy.lan:3128"}, {"NO_PROXY", "*"}}, "http", "127.0.0.1",
     QNetworkProxy::NoProxy, "", 0},
    {"UnsupportedSchemeIgnored", {{"https_proxy", "socks4://socks.lan:1080"}}, "https", "bbs.example.org",
     QNetworkProxy::NoProxy, "", 0},
};

INSTANTIATE_TEST_SUITE_P(Variables, EnvironmentProxy, ::testing::ValuesIn(ProxyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EnvironmentProxyLog, AnUnusableProxyIsLoggedWithoutItsPassword)
{
    testing_support::CapturedLog log;
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("https_proxy"), QStringLiteral("ftp://me:s3cret@proxy.lan:21"));
    browser::EnvironmentProxies proxies(environment);
    const QStringList lines = log.linesWith(QStringLiteral("https_proxy"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().contains(QLatin1String("ftp://proxy.lan:21"))) << lines.first().toStdString();
    EXPECT_FALSE(lines.first().contains(QLatin1String("s3cret")));
}

}  // namespace
