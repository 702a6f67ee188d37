/*
 * Defines the session globals; the totals' full type is included because the reset deletes through
 * its pointer.
 */
#include "postoffice/PostOfficeGlobals.h"

#include "postoffice/CPostOfficeTotals.h"

CPostOfficeTotals* g_pTotals = nullptr;
int g_bAutoDetect = 0;

void ResetPostOfficeGlobals()
{
    delete g_pTotals;
    g_pTotals = nullptr;
    g_bAutoDetect = 0;
}
