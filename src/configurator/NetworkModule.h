#pragma once

#include "configurator/ConfiguratorRequest.h"

#include <QString>

// The network side of the configurator check is a module of its own, loaded
// at the first request, so that a run that checks nothing never loads the
// network libraries. It is looked for only next to the program:
// ../lib/<multiarch>/tessaline-sizer/ from the executable's directory.
class NetworkModule {
public:
    // The module's entry, or nullptr when the module cannot be loaded (a
    // warning says why, once). The first call loads it; later ones reuse it.
    static ConfiguratorRequest::Start Entry();
    static QString Path();
};
