/*
 * Defines the session's global state and a reset that can run repeatedly, since each deleted
 * pointer is nulled.
 */
#include "postoffice/PostOfficeGlobals.h"

#include "postoffice/CPostOfficeSelection.h"
#include "postoffice/CPostOfficeTotals.h"

CPostOfficeTotals* g_pTotals = nullptr;
CPostOfficeSelection* g_pPostOffices = nullptr;
int g_bAutoDetect = 0;

void ResetPostOfficeGlobals()
{
    delete g_pTotals;
    g_pTotals = nullptr;
    delete g_pPostOffices;
    g_pPostOffices = nullptr;
    g_bAutoDetect = 0;
}
