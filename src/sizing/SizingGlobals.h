#pragma once

class CSizingInputs;

// Session globals of the sizing engine.
extern CSizingInputs* g_pSizingInputs; // the interview answers of the run
extern int g_nMaxServerUsers;          // largest per-server user capacity of the performance data
extern int g_nCheckedSolutions;        // checked lines of the solution list as last counted
extern int g_bConfiguratorCheck;       // 1 while candidates are checked against the configurator

// Frees the sizing inputs and puts the globals back to their values at program start.
void ResetSizingGlobals();
