#include "configurator/ConfiguratorRun.h"

#include "configurator/CConfiguratorCheck.h"
#include "platform/StringToInt.h"
#include "settings/SizerProfile.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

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
    , m_proxy(UserProxyFactory::ReadSettings())
    , m_manager(new QNetworkAccessManager(QCoreApplication::instance()))
{
    m_manager->setProxyFactory(new UserProxyFactory(m_proxy));
    m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

ConfiguratorRun::~ConfiguratorRun()
{
    // The last check may let go of the run inside a signal of its reply, which the manager owns.
    m_manager->deleteLater();
}
