#pragma once

#include <QString>
#include <QStringList>

// Session globals of the report workspace and its hand-overs.
extern QString g_strTempDir;    // the workspace directory; empty while there is none
extern QString g_strDataDir;    // directory of the data files, with a trailing separator
extern QStringList g_tempFiles; // files of the workspace, removed at shutdown: logo, report, template
extern int g_bReportSaved;      // 1 while the report in the workspace has been saved since it was generated
extern QString g_hMapiLibrary;  // the mail hand-over program while a message uses it; empty when none
extern int g_nMailAvailable;    // -1 until asked, then whether a mail client is configured

// Puts them back to their values at program start.
void ResetReportGlobals();
