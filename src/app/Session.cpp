/*
 * Defines the session's globals and the reset that frees the three records and nulls their
 * pointers, so a repeated reset deletes only null.
 */
#include "app/Session.h"

#include "app/CPostOfficeTotals.h"
#include "settings/CVendorInfo.h"
#include "sizing/CSizingInputs.h"
#include "sizing/SizingGlobals.h"

CSizingInputs* g_pSizingInputs = nullptr;
CPostOfficeTotals* g_pTotals = nullptr;
CVendorInfo* g_pVendorInfo = nullptr;
CAutoDetectPage* g_pAutoDetectPage = nullptr;
int g_bAutoDetect = 0;
int g_nMaxServerUsers = 0;
QString g_strTempDir;
QStringList g_tempFiles;

void ResetSession()
{
    delete g_pSizingInputs;
    g_pSizingInputs = nullptr;
    delete g_pTotals;
    g_pTotals = nullptr;
    delete g_pVendorInfo;
    g_pVendorInfo = nullptr;
    // Cleared without a delete, since WizardShell owns the page.
    g_pAutoDetectPage = nullptr;
    g_bAutoDetect = 0;
    g_nMaxServerUsers = 0;
    g_strTempDir.clear();
    g_tempFiles.clear();
    ResetSizingGlobals();
}
