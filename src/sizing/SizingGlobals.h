#pragma once

// Session globals of the sizing engine.
extern int g_nCheckedSolutions;  // checked lines of the solution list as last counted
extern int g_bConfiguratorCheck; // 1 while candidates are checked against the configurator

// Puts them back to their values at program start.
void ResetSizingGlobals();
