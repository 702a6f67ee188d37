#pragma once

#include "configurator/UserProxy.h"


// What the checks of one computation share: the profile's time-out and the
// user's proxy settings, read once.
class ConfiguratorRun {
public:
    static constexpr int DefaultTimeoutSeconds = 30;

    // Reads the time-out and the proxy settings now.
    ConfiguratorRun();

    int TimeoutMilliseconds() const { return m_timeoutMs; }
    const UserProxy::Settings& ProxySettings() const { return m_proxy; }

private:
    int m_timeoutMs;
    UserProxy::Settings m_proxy;
};
