#include "configurator/ConfiguratorRun.h"

#include "platform/StringToInt.h"
#include "settings/RegistrySnapshot.h"
#include "settings/SizerProfile.h"

#include <climits>

namespace {

int ReadTimeoutMilliseconds()
{
    int seconds = StringToInt(SizerProfile::Open().GetString(SizerProfile::ConfiguratorSection, SizerProfile::TimeoutKey));
    if (seconds <= 0)
        seconds = ConfiguratorRun::DefaultTimeoutSeconds;
    return qMin(seconds, INT_MAX / 1000) * 1000;
}

}

ConfiguratorRun::ConfiguratorRun()
    : m_timeoutMs(ReadTimeoutMilliseconds())
    // One read of the store for all the settings, however many calls they take.
    , m_proxy(UserProxy::ReadSettings(std::make_shared<RegistrySnapshot>()))
{
}
