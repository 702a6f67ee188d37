#include "configurator/ConfiguratorChecker.h"

#include "configurator/BuildConfiguratorUrl.h"
#include "configurator/CConfiguratorCheck.h"

namespace {
const QString ErrorMarker1 = QStringLiteral("AnyErrors = true");
const QString ErrorMarker2 = QStringLiteral("errors");
}

CandidateChecker ConfiguratorChecker()
{
    return [](const CSolution& candidate, std::function<void(int)> done) -> std::unique_ptr<CandidateCheck> {
        auto check = std::make_unique<CConfiguratorCheck>(BuildConfiguratorUrl(candidate));
        check->Start(ErrorMarker1, ErrorMarker2, std::move(done));
        return check;
    };
}
