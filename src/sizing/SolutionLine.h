#pragma once

#include <QString>

class CSolution;

// The solution list's line for a solution: "2xModel 4XProcessor".
QString SolutionLine(const CSolution& solution);
