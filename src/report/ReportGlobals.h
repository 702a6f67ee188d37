#pragma once

#include <QString>
#include <QStringList>

// Session globals of the report workspace.
extern QString g_strTempDir;   // the workspace directory; empty while there is none
extern QStringList g_tempFiles; // files of the workspace, removed at shutdown

// Puts them back to their values at program start.
void ResetReportGlobals();
