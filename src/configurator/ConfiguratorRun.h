#pragma once

#include "configurator/UserProxyFactory.h"


// What the checks of one computation share: the profile's time-out and the
// user's proxy settings, read once.
class ConfiguratorRun {
public:
    // Reads the time-out and the proxy settings now.
    ConfiguratorRun();

    int TimeoutMilliseconds() const { return m_timeoutMs; }
    const UserProxyFactory::Settings& ProxySettings() const { return m_proxy; }

private:
    int m_timeoutMs;
    UserProxyFactory::Settings m_proxy;
};
