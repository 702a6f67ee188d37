#pragma once

#include "configurator/UserProxy.h"

#include <QByteArray>
#include <QUrl>

// The way of one configurator request under the user's settings.
struct RequestProxy {
    enum class Route {
        System,   // the settings switch no proxy on: the environment's proxy variables decide
        Direct,   // no proxy, whatever the environment says
        Proxy,    // through the HTTP proxy at address, whatever the environment says
        Unusable, // the settings switch on a proxy that cannot be used: nothing is sent
    };
    Route route = Route::System;
    QByteArray address; // "http://host:port" for Route::Proxy

    // "ProxyServer" is either one host[:port] for every scheme or a list like
    // "http=host:port;https=host:port".
    static RequestProxy For(const UserProxy::Settings& settings, const QUrl& url);
};
