/*
 * Defines the report's session variables; their initial values here and in ResetReportGlobals must
 * be changed together.
 */
#include "report/ReportGlobals.h"

QString g_strTempDir;
QString g_strDataDir;
QStringList g_tempFiles;
int g_bReportSaved = 1;
QString g_hMapiLibrary;
int g_nMailAvailable = -1;

void ResetReportGlobals()
{
    g_strTempDir.clear();
    g_strDataDir.clear();
    g_tempFiles.clear();
    g_bReportSaved = 1;
    g_hMapiLibrary.clear();
    g_nMailAvailable = -1;
}
