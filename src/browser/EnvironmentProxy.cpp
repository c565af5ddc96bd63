/*
 * Reads proxy settings from environment variables once, at construction, into an http proxy, an
 * https proxy and a no-proxy list, and answers each request from those. firstSet picks the first
 * set name of each group. proxyFrom turns that value into a QNetworkProxy, or falls back to no
 * proxy with a warning. listed matches a host against the no-proxy entries, and the factory hands
 * Qt a one-element list per query.
 */
#include "browser/EnvironmentProxy.h"

#include "browser/BrowserLog.h"
#include "browser/contract/WebAddress.h"

#include <QUrl>

namespace browser {

namespace {

struct ProxyVariable {
    QString name;
    QString value;
};

// The first of the names the environment sets, with its value.
ProxyVariable firstSet(const QProcessEnvironment& environment, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        // Values are trimmed, so a variable set to spaces counts as unset and the next name is
        // tried.
        const QString value = environment.value(QLatin1String(name)).trimmed();
        if (!value.isEmpty())
            return {QLatin1String(name), value};
    }
    // Empty name and value; proxyFrom turns that into no proxy.
    return {};
}

QNetworkProxy proxyFrom(const ProxyVariable& variable)
{
    if (variable.value.isEmpty())
        return QNetworkProxy::NoProxy;
    const QString address = variable.value.contains(QLatin1String("://")) ? variable.value
                                                                          : QLatin1String("http://") + variable.value;
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    QNetworkProxy::ProxyType type = QNetworkProxy::NoProxy;
    int defaultPort = 0;
    if (scheme == QLatin1String("http")) {
        type = QNetworkProxy::HttpProxy;
        defaultPort = 8080;
    } else if (scheme == QLatin1String("socks5") || scheme == QLatin1String("socks5h")) {
        type = QNetworkProxy::Socks5Proxy;
        defaultPort = 1080;
    }
    if (type == QNetworkProxy::NoProxy || !url.isValid() || url.host().isEmpty()) {
        // The address may hold a proxy password: only its scheme and host are logged.
        qCWarning(browserLog).noquote() << variable.name << "names" << originForLog(url)
                                        << "which is not an http or socks5 proxy address (http://HOST:PORT or"
                                           " socks5://HOST:PORT); connecting without a proxy";
        return QNetworkProxy::NoProxy;
    }
    // The port falls back to the scheme's default when the address gives none; user and password
    // are passed fully decoded.
    return QNetworkProxy(type, url.host(), static_cast<quint16>(url.port(defaultPort)),
                         url.userName(QUrl::FullyDecoded), url.password(QUrl::FullyDecoded));
}

bool listed(const QStringList& noProxy, const QString& host)
{
    // Entries are already lower case and have no leading dot. The suffix test includes the dot, so
    // "corp.lan" matches "corp.lan" and "a.corp.lan" but not "xcorp.lan".
    const QString name = host.toLower();
    for (const QString& entry : noProxy) {
        if (entry == QLatin1String("*") || name == entry || name.endsWith(QLatin1Char('.') + entry))
            return true;
    }
    return false;
}

}  // namespace

EnvironmentProxies::EnvironmentProxies(const QProcessEnvironment& environment)
{
    const ProxyVariable all = firstSet(environment, {"all_proxy", "ALL_PROXY"});
    const ProxyVariable http = firstSet(environment, {"http_proxy"});
    const ProxyVariable https = firstSet(environment, {"https_proxy", "HTTPS_PROXY"});
    // all_proxy only fills in for whichever of http and https has no variable of its own.
    m_http = proxyFrom(http.value.isEmpty() ? all : http);
    m_https = proxyFrom(https.value.isEmpty() ? all : https);
    // Lowered once here, so listed only has to lower the host.
    const QString noProxy = firstSet(environment, {"no_proxy", "NO_PROXY"}).value.toLower();
    for (QString entry : noProxy.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        entry = entry.trimmed();
        // One leading dot is dropped, so ".corp.lan" and "corp.lan" mean the same.
        if (entry.startsWith(QLatin1Char('.')))
            entry.remove(0, 1);
        if (!entry.isEmpty())
            m_noProxy.append(entry);
    }
}

QNetworkProxy EnvironmentProxies::forServer(const QString& scheme, const QString& host) const
{
    if (listed(m_noProxy, host))
        return QNetworkProxy::NoProxy;
    return scheme == QLatin1String("https") ? m_https : m_http;
}

EnvironmentProxyFactory::EnvironmentProxyFactory()
    : m_proxies(QProcessEnvironment::systemEnvironment())
{
}

QList<QNetworkProxy> EnvironmentProxyFactory::queryProxy(const QNetworkProxyQuery& query)
{
    // The tag is lowered to compare with "https"; any other tag, http included, gets the http
    // proxy.
    return {m_proxies.forServer(query.protocolTag().toLower(), query.peerHostName())};
}

}  // namespace browser
