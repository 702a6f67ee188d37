#pragma once

#include "platform/HelpService.h"
#include "platform/MessageBoxService.h"
#include "session/AppShell.h"
#include "session/CSizerApp.h"

// Installs a service for the guard's lifetime and puts back the one installed
// before, so a test that fails halfway never leaves a global pointing at a
// dead object.
template <class Service, Service* (*Get)(), void (*Set)(Service*)>
class ScopedService {
public:
    explicit ScopedService(Service* service)
        : m_previous(Get())
    {
        Set(service);
    }
    ~ScopedService() { Set(m_previous); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    Service* m_previous;
};

inline AppShell* InstalledShell()
{
    return theApp.Shell();
}

inline void InstallShell(AppShell* shell)
{
    theApp.SetShell(shell);
}

using ScopedMessageBoxService = ScopedService<MessageBoxService, GetMessageBoxService, SetMessageBoxService>;
using ScopedHelpService = ScopedService<HelpService, GetHelpService, SetHelpService>;
using ScopedShell = ScopedService<AppShell, InstalledShell, InstallShell>;
