#include "configurator/NetworkModule.h"

#include "BuildSettings.h"

#include <QFileInfo>
#include <QLibrary>

namespace {

ConfiguratorRequest::Start Load()
{
    QLibrary library(NetworkModule::Path());
    const auto start = reinterpret_cast<ConfiguratorRequest::Start>(library.resolve(ConfiguratorRequest::StartSymbol));
    if (!start)
        qWarning("The network module cannot be loaded, so no configuration can be checked: %s",
                 qPrintable(library.errorString()));
    // Never unloaded: pending requests and their sockets live in it.
    return start;
}

}

ConfiguratorRequest::Start NetworkModule::Entry()
{
    static const ConfiguratorRequest::Start start = Load();
    return start;
}

QString NetworkModule::Path()
{
    // The program's own file, whatever the working directory or the environment.
    const QFileInfo program(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    return program.path() + QStringLiteral("/../%1/libtessaline-sizer-network.so").arg(QLatin1String(BuildSettings::ModuleDir));
}
