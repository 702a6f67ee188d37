#pragma once

#include "configurator/UserProxyFactory.h"

#include <memory>

class QNetworkAccessManager;

// What the checks of one computation share: the profile's time-out and the
// user's proxy settings, read once, and one network session that keeps its
// connections open between the checks.
class ConfiguratorRun {
public:
    // Reads the time-out and the proxy settings now.
    ConfiguratorRun();
    ~ConfiguratorRun();
    ConfiguratorRun(const ConfiguratorRun&) = delete;
    ConfiguratorRun& operator=(const ConfiguratorRun&) = delete;

    int TimeoutMilliseconds() const { return m_timeoutMs; }
    const UserProxyFactory::Settings& ProxySettings() const { return m_proxy; }
    QNetworkAccessManager* Manager() const { return m_manager; }

private:
    int m_timeoutMs;
    UserProxyFactory::Settings m_proxy;
    QNetworkAccessManager* m_manager;
};
