/*
 * Replaces the three session records for a new run, and resets the globals of four subsystems when
 * it is over.
 */
#include "session/Session.h"

#include "postoffice/CPostOfficeSelection.h"
#include "postoffice/CPostOfficeTotals.h"
#include "postoffice/PostOfficeGlobals.h"
#include "report/ReportGlobals.h"
#include "settings/SettingsGlobals.h"
#include "sizing/CSizingInputs.h"
#include "sizing/SizingGlobals.h"

void StartSession()
{
    // Deleting before each new record lets a second call start over without leaking the first
    // one's.
    delete g_pSizingInputs;
    g_pSizingInputs = new CSizingInputs(0, 0.0);
    delete g_pTotals;
    g_pTotals = new CPostOfficeTotals;
    delete g_pPostOffices;
    g_pPostOffices = new CPostOfficeSelection;
}

void ResetSession()
{
    ResetSizingGlobals();
    ResetPostOfficeGlobals();
    ResetSettingsGlobals();
    ResetReportGlobals();
}
