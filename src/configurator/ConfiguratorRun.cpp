#include "configurator/ConfiguratorRun.h"

#include "configurator/CConfiguratorCheck.h"
#include "platform/StringToInt.h"
#include "settings/SizerProfile.h"

#include <climits>

namespace {

int ReadTimeoutMilliseconds()
{
    int seconds = StringToInt(SizerProfile::Open().GetString(SizerProfile::ConfiguratorSection, SizerProfile::TimeoutKey));
    if (seconds <= 0)
        seconds = CConfiguratorCheck::DefaultTimeoutSeconds;
    return qMin(seconds, INT_MAX / 1000) * 1000;
}

}

ConfiguratorRun::ConfiguratorRun()
    : m_timeoutMs(ReadTimeoutMilliseconds())
    , m_proxy(UserProxy::ReadSettings())
{
}
