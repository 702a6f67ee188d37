/*
 * Holds the sizing session's shared state.
 */
#include "sizing/SizingGlobals.h"

#include "sizing/CSizingInputs.h"

CSizingInputs* g_pSizingInputs = nullptr;
int g_nMaxServerUsers = 0;
int g_nCheckedSolutions = 0;
int g_bConfiguratorCheck = 1;

void ResetSizingGlobals()
{
    delete g_pSizingInputs;
    // Cleared so that a repeated reset deletes null, which does nothing.
    g_pSizingInputs = nullptr;
    g_nMaxServerUsers = 0;
    g_nCheckedSolutions = 0;
    g_bConfiguratorCheck = 1;
}
