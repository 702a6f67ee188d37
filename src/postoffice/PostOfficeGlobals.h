#pragma once

class CPostOfficeSelection;
class CPostOfficeTotals;

// Session globals of the existing cc:Mail installation.
extern CPostOfficeTotals* g_pTotals;        // the installation totals of the run
extern CPostOfficeSelection* g_pPostOffices; // the post offices of the auto-detect road
extern int g_bAutoDetect;                   // 1 auto detect, 0 offline interview

// Frees the records and puts the globals back to their values at program start.
void ResetPostOfficeGlobals();
