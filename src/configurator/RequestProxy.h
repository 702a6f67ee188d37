#pragma once

#include "configurator/UserProxy.h"

#include <QNetworkProxy>
#include <QUrl>

#include <optional>

// The proxy of one configurator request under the user's settings.
class RequestProxy {
public:
    // The proxy for url (NoProxy for none), or nothing when the settings
    // switch on a proxy that cannot be used for it. Off leaves the choice to
    // the system. "ProxyServer" is either one host[:port] for every scheme or
    // a list like "http=host:port;https=host:port".
    static std::optional<QNetworkProxy> For(const UserProxy::Settings& settings, const QUrl& url);
};
