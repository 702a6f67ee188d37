/*
 * Collects the sizing answers together with the solutions computed from them. User count and total
 * storage come from the constructor, while the other fields start from the defaults below. The
 * fields are public, so code can change them directly as well as through the setters.
 */
#pragma once

#include "sizing/CSolutionArray.h"

#include <QString>

// Every interview answer the sizing engine works from; one record for the run.
// Setters store their argument and nothing else: handlers set m_bChanged themselves.
class CSizingInputs {
public:
    CSizingInputs(int users, double baseStorageGB);

    void SetDominoUsers(int users) { m_nDominoUsers = users; }
    void SetStoragePerUser(int mb) { m_nStoragePerUser = mb; }
    void SetAdditionalStorage(int gb) { m_nAdditionalStorage = gb; }
    // Stores the figure as given, without the 1.2 factor that the constructor applies to its base
    // storage.
    void SetTotalStorage(double gb) { m_dTotalStorage = gb; }
    void SetMemoryMB(int mb) { m_nMemoryMB = mb; }
    void SetAvailability(int level) { m_nAvailability = level; }
    void SetRaidLevel(int level) { m_nRaidLevel = level; }
    void SetFormFactor(const QString& code) { m_strFormFactor = code; }
    void SetDriveSize(const QString& code) { m_strDriveSize = code; }
    void SetTapeTechnology(const QString& code) { m_strTapeTechnology = code; }
    void SetNumTape(int count) { m_nNumTape = count; }
    void SetDiskController(const QString& code) { m_strDiskController = code; }
    void SetDiskPlacement(int placement) { m_nDiskPlacement = placement; }

    QString GetFormFactor() const { return m_strFormFactor; }
    QString GetDriveSize() const { return m_strDriveSize; }
    QString GetTapeTechnology() const { return m_strTapeTechnology; }
    QString GetDiskController() const { return m_strDiskController; }

    int m_nDominoUsers;
    int m_nStoragePerUser = 30;
    int m_nAdditionalStorage = 0;
    // Kept as a value of its own: changing the users, the storage per user or the additional
    // storage does not recompute it.
    double m_dTotalStorage;
    int m_nMemoryMB = 0;
    int m_nAvailability = 0;
    int m_nRaidLevel = 0;
    QString m_strFormFactor = QStringLiteral("Tower");
    QString m_strDriveSize = QStringLiteral("9-10K");
    QString m_strTapeTechnology = QStringLiteral("DLT35");
    int m_nNumTape = 0;
    QString m_strDiskController = QStringLiteral("All");
    int m_nDiskPlacement = 1;
    CSolutionArray m_solutions; // the last computation's solutions, in list order
    // Starts at 1, so a new record counts as changed before any answer is given.
    int m_bChanged = 1;
};
