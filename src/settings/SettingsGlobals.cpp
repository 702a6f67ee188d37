/*
 * Holds the vendor record's pointer, nulled after freeing so that a repeated reset deletes
 * nothing.
 */
#include "settings/SettingsGlobals.h"

#include "settings/CVendorInfo.h"

CVendorInfo* g_pVendorInfo = nullptr;

void ResetSettingsGlobals()
{
    delete g_pVendorInfo;
    g_pVendorInfo = nullptr;
}
