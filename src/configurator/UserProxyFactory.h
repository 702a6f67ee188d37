#pragma once

#include <QNetworkProxyFactory>

// Chooses the proxy of each configurator request: the one switched on in the
// user's Internet settings in the registry, read afresh for every request;
// otherwise the system's settings (on Linux http_proxy, https_proxy and
// no_proxy, or the desktop's proxy configuration).
class UserProxyFactory : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override;

    // The Internet settings, when they switch a proxy on and can be read.
    struct Settings {
        QString server;   // "ProxyServer"
        QString override; // "ProxyOverride"
    };
    static bool ReadSettings(Settings& settings);
    // The proxy for url under those settings. "ProxyServer" is either one
    // host[:port] for every scheme or a list like "http=host:port;https=host:port".
    static QNetworkProxy ProxyFor(const Settings& settings, const QUrl& url);
};
