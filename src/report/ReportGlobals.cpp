#include "report/ReportGlobals.h"

QString g_strTempDir;
QStringList g_tempFiles;

void ResetReportGlobals()
{
    g_strTempDir.clear();
    g_tempFiles.clear();
}
