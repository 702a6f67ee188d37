#pragma once

#include "configurator/UserProxy.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

#include <functional>

class QObject;

// One configurator request as the network module takes it: the module
// chooses the proxy from the user's settings and sends the request.
struct ConfiguratorRequest {
    QUrl url; // http or https
    UserProxy::Settings proxySettings;
    QList<QPair<QByteArray, QByteArray>> headers; // added after Host
    qsizetype maxBodyBytes = 0;

    // whole: the answer came in full and well formed, within maxBodyBytes;
    // status: 0 until a status line came; body: the decoded answer.
    using Done = std::function<void(bool whole, quint32 status, const QByteArray& body)>;
    // The module's entry, named StartSymbol: connects at once and returns the
    // pending request, which drops the connection when deleted; done comes
    // later from the event loop, once. Nullptr, and done never called, when
    // the proxy settings cannot be used for the address.
    using Start = QObject* (*)(const ConfiguratorRequest& request, Done done);
    static constexpr const char* StartSymbol = "SizerStartConfiguratorRequest";
};
