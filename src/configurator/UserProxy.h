#pragma once

#include <QNetworkProxy>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class RegistrySnapshot;

// Chooses the proxy of each configurator request: the one switched on in the
// user's Internet settings in the registry; otherwise the system's settings
// (on Linux http_proxy, https_proxy and no_proxy, or the desktop's proxy
// configuration). Settings that switch a proxy on but cannot be used never
// let a request go around it.
class UserProxy {
public:
    // The Internet settings as read from the registry.
    struct Settings {
        enum class State { Off, On, Unusable };
        State state = State::Off;
        QString server;   // "ProxyServer"
        QString override; // "ProxyOverride"
    };
    // Off when the store or the key or "ProxyEnable" is missing, or it is 0;
    // Unusable when the store cannot be read or understood, or an enabled
    // proxy's values cannot be read. The store is read through snapshot.
    static Settings ReadSettings(const std::shared_ptr<RegistrySnapshot>& snapshot);
    // The proxy for url under those settings (NoProxy for none), or nothing when
    // they switch on a proxy that cannot be used for it. "ProxyServer" is either
    // one host[:port] for every scheme or a list like "http=host:port;https=host:port".
    static std::optional<QNetworkProxy> ProxyFor(const Settings& settings, const QUrl& url);
};
