// The one symbol of the network module that the program looks up.

#include "configurator/ConfiguratorRequest.h"
#include "configurator/CurlRequest.h"
#include "configurator/RequestProxy.h"

#include <type_traits>
#include <utility>

// The new object has no parent, so the caller owns it; on nullptr nothing was sent and done is
// never called.
extern "C" Q_DECL_EXPORT QObject* SizerStartConfiguratorRequest(const ConfiguratorRequest& request,
                                                                ConfiguratorRequest::Done done)
{
    const RequestProxy route = RequestProxy::For(request.proxySettings, request.url);
    if (route.route == RequestProxy::Route::Unusable)
        return nullptr;
    return new CurlRequest(request, route, std::move(done));
}

// The program casts the looked-up symbol to Start unchecked, so a changed signature has to fail
// here.
static_assert(std::is_same_v<decltype(&SizerStartConfiguratorRequest), ConfiguratorRequest::Start>);
