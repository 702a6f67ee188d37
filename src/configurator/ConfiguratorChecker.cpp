/*
 * Supplies the function that starts a configurator check for one candidate and hands back the
 * running check. The returned function and its copies share one slot for the settings, filled on
 * first use.
 */
#include "configurator/ConfiguratorChecker.h"

#include "configurator/BuildConfiguratorUrl.h"
#include "configurator/CConfiguratorCheck.h"
#include "configurator/ConfiguratorRun.h"

#include <QElapsedTimer>

namespace {
// Both markers are matched with exact case.
const QString ErrorMarker1 = QStringLiteral("AnyErrors = true");
const QString ErrorMarker2 = QStringLiteral("errors");
}

CandidateChecker ConfiguratorChecker()
{
    // The settings are read at the first check, inside its time-out, and shared by the rest.
    auto run = std::make_shared<std::shared_ptr<ConfiguratorRun>>();
    return [run](const CSolution& candidate, std::function<void(int)> done) -> std::unique_ptr<CandidateCheck> {
        QElapsedTimer started;
        // Started before the URL is built and the settings are read, so that time counts too.
        started.start();
        const QString url = BuildConfiguratorUrl(candidate);
        if (!*run)
            *run = std::make_shared<ConfiguratorRun>();
        auto check = std::make_unique<CConfiguratorCheck>(url, *run, started);
        check->Start(ErrorMarker1, ErrorMarker2, std::move(done));
        return check;
    };
}
