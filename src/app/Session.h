#pragma once

#include <QString>
#include <QStringList>

class CAutoDetectPage;
class CPostOfficeTotals;
class CSizingInputs;
class CVendorInfo;

// The session state of one run; nothing of it is saved.
extern CSizingInputs* g_pSizingInputs;
extern CPostOfficeTotals* g_pTotals;
extern CVendorInfo* g_pVendorInfo;
extern CAutoDetectPage* g_pAutoDetectPage;
extern int g_bAutoDetect; // 1 auto detect, 0 offline interview
extern int g_nMaxServerUsers;
extern QString g_strTempDir;
extern QStringList g_tempFiles;

// Frees the session records and puts every session global back to its
// initial value; tests call it between cases.
void ResetSession();
