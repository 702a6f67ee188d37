#pragma once

#include "sizing/CSolution.h"

#include <QString>

// The configurator request of one solution: the profile's "Configurator URL",
// read afresh on every call, followed directly by the query. Values taken from
// the data or the settings are percent-encoded; the configurator's interface
// fixes keys, order and fixed values.
QString BuildConfiguratorUrl(CSolution solution);
