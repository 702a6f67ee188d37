/*
 * Holds the process-wide help service pointer, null until one is set and not owned here.
 */
#include "platform/HelpService.h"

namespace {
HelpService* g_helpService = nullptr;
}

void SetHelpService(HelpService* service)
{
    g_helpService = service;
}

HelpService* GetHelpService()
{
    return g_helpService;
}
