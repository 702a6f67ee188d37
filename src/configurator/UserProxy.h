#pragma once

#include <QString>

#include <memory>

class RegistrySnapshot;

// The proxy settings of the configurator requests (RequestProxy chooses from
// them): the proxy switched on in the user's Internet settings in the
// registry; otherwise the environment's http_proxy, https_proxy, all_proxy
// and no_proxy. Settings that switch a proxy on but cannot be used never let
// a request go around it.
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
};
