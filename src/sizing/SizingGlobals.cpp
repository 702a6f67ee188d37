#include "sizing/SizingGlobals.h"

int g_nCheckedSolutions = 0;
int g_bConfiguratorCheck = 1;

void ResetSizingGlobals()
{
    g_nCheckedSolutions = 0;
    g_bConfiguratorCheck = 1;
}
