// The one symbol of the network module that the program looks up.

#include "configurator/ConfiguratorRequest.h"
#include "configurator/HttpGet.h"
#include "configurator/RequestProxy.h"

#include <optional>
#include <type_traits>
#include <utility>

// C linkage keeps the symbol's name unmangled, so that it can be looked up by name. On nullptr no
// request was started and done is never called; otherwise the returned object has no parent, and
// deleting it cancels the request.
extern "C" Q_DECL_EXPORT QObject* SizerStartConfiguratorRequest(const ConfiguratorRequest& request,
                                                                ConfiguratorRequest::Done done)
{
    const std::optional<QNetworkProxy> proxy = RequestProxy::For(request.proxySettings, request.url);
    if (!proxy)
        return nullptr;
    HttpGet::Request get;
    get.url = request.url;
    get.proxy = *proxy;
    get.headers = request.headers;
    get.maxBodyBytes = request.maxBodyBytes;
    return new HttpGet(get, std::move(done));
}

// The program casts the looked-up address to Start unchecked, so a changed signature has to fail
// here at compile time.
static_assert(std::is_same_v<decltype(&SizerStartConfiguratorRequest), ConfiguratorRequest::Start>);
