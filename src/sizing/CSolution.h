#pragma once

#include <QString>

// One proposed configuration: a number of identical servers of one model with
// what goes with them. Copied by value.
class CSolution {
public:
    QString m_strModel;
    QString m_strProcessor;
    int m_nNumCPUs = 0;
    int m_nMemoryMB = 0;
    double m_dStorageGB = 0.0;
    int m_nAvailability = 0;
    int m_nNumServers = 0;
    QString m_strFormFactor;
    QString m_strDriveSize;
    QString m_strTapeTechnology;
    int m_nNumTape = 0;
    QString m_strDiskController;
    QString m_strSystem;
    int m_nDiskPlacement = 0;
    int m_nRaidLevel = 0;

    bool operator==(const CSolution&) const = default;
};
