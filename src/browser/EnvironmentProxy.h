#pragma once

#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QProcessEnvironment>
#include <QStringList>

namespace browser {

// The proxies the environment names, read the way command-line tools read
// them: https_proxy (or HTTPS_PROXY) for https, http_proxy for http (lower
// case only: a CGI program's HTTP_PROXY comes from a request's header), and
// all_proxy (or ALL_PROXY) where those are not set; no proxy for a host that
// no_proxy (or NO_PROXY) lists: "*", a host name or a domain (with or without
// its leading dot), separated by commas. A proxy is an http:// or socks5://
// (socks5h://) address, optionally with a user, a password and a port; one
// without a scheme is http. A variable naming anything else is logged once
// and ignored.
class EnvironmentProxies {
public:
    explicit EnvironmentProxies(const QProcessEnvironment& environment);

    QNetworkProxy forServer(const QString& scheme, const QString& host) const;

private:
    QNetworkProxy m_http = QNetworkProxy::NoProxy;
    QNetworkProxy m_https = QNetworkProxy::NoProxy;
    QStringList m_noProxy;
};

// The environment's proxies for a network manager, read once.
class EnvironmentProxyFactory final : public QNetworkProxyFactory {
public:
    EnvironmentProxyFactory();
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override;

private:
    const EnvironmentProxies m_proxies;
};

}  // namespace browser
