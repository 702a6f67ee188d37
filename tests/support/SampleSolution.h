#pragma once

#include "sizing/CSolution.h"

#include <QString>

// One whole configuration, every field set, for tests that send, report or
// store a solution; a test changes the fields its case is about.
inline CSolution SampleSolution(const QString& model = QStringLiteral("Model X"))
{
    CSolution s;
    s.m_strModel = model;
    s.m_strProcessor = QStringLiteral("CPU X");
    s.m_nNumCPUs = 2;
    s.m_nMemoryMB = 600;
    s.m_dStorageGB = 12.125;
    s.m_nNumServers = 3;
    s.m_strFormFactor = QStringLiteral("Tower");
    s.m_strDriveSize = QStringLiteral("9-10K");
    s.m_strTapeTechnology = QStringLiteral("DLT35");
    s.m_nNumTape = 1;
    s.m_strDiskController = QStringLiteral("All");
    s.m_strSystem = QStringLiteral("SYS1");
    s.m_nDiskPlacement = 1;
    s.m_nRaidLevel = 5;
    return s;
}
