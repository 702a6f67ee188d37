#pragma once

class CVendorInfo;

// The vendor record of the run, built from the profile at start-up.
extern CVendorInfo* g_pVendorInfo;

// Frees the vendor record.
void ResetSettingsGlobals();
