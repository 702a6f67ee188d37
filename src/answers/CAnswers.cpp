/*
 * Carries a session's answers between the live sizing records and one plain record, in both
 * directions. Taking them copies either the selected post offices or the offline totals, as the
 * auto-detect flag tells, and then the Domino and preference values. Applying them fills the
 * offline totals first, because the user count, total storage and memory are worked out from them.
 */
#include "answers/CAnswers.h"

#include "postoffice/CPostOffice.h"
#include "postoffice/CPostOfficeSelection.h"
#include "postoffice/CPostOfficeTotals.h"
#include "sizing/CSizingInputs.h"
#include "sizing/DominoEstimates.h"

#include <QFileInfo>

CAnswers CAnswers::FromSession(const CSizingInputs& inputs, const CPostOfficeTotals& totals, int bAutoDetect,
                               const CPostOfficeSelection& postOffices)
{
    CAnswers a;
    a.m_bAutoDetect = bAutoDetect;
    if (bAutoDetect) {
        for (const CPostOffice* po : postOffices.Selected())
            a.m_postOffices.append({QFileInfo(po->m_strLocation).absoluteFilePath(), po->m_strName, {}, 0});
    } else {
        a.m_nPostOffices = totals.m_nPostOffices;
        // The fraction is cut off, not rounded: 812.7 MB is kept as 812.
        a.m_nStorageMB = int(totals.m_fStorageMB);
        a.m_nUsers = totals.m_nUsers;
    }
    a.m_nDominoUsers = inputs.m_nDominoUsers;
    a.m_nStoragePerUser = inputs.m_nStoragePerUser;
    a.m_nAdditionalStorage = inputs.m_nAdditionalStorage;
    a.m_nAvailability = inputs.m_nAvailability;
    a.m_strFormFactor = inputs.GetFormFactor();
    a.m_strTapeTechnology = inputs.GetTapeTechnology();
    a.m_nNumTape = inputs.m_nNumTape;
    a.m_nRaidLevel = inputs.m_nRaidLevel;
    a.m_strDriveSize = inputs.GetDriveSize();
    a.m_strDiskController = inputs.GetDiskController();
    a.m_nDiskPlacement = inputs.m_nDiskPlacement;
    return a;
}

void CAnswers::ApplyTo(CSizingInputs& inputs, CPostOfficeTotals& totals) const
{
    if (!m_bAutoDetect) {
        totals.m_nUsers = m_nUsers;
        totals.m_fStorageMB = float(m_nStorageMB);
        totals.m_nPostOffices = m_nPostOffices;
    }
    // An absent user count falls back to the total, so the offline totals must be in place by now:
    // with 250 users in totals and no Domino answer, storage and memory are worked out for 250.
    const int users = m_nDominoUsers.value_or(totals.m_nUsers);
    inputs.SetStoragePerUser(m_nStoragePerUser);
    inputs.SetAdditionalStorage(m_nAdditionalStorage);
    inputs.SetTotalStorage(
        DominoEstimates::TotalStorageGB(users, m_nStoragePerUser, m_nAdditionalStorage, totals.m_fStorageMB));
    inputs.SetMemoryMB(DominoEstimates::MemoryMB(users));
    inputs.SetDominoUsers(users);
    inputs.SetAvailability(m_nAvailability);
    inputs.SetFormFactor(m_strFormFactor);
    inputs.SetTapeTechnology(m_strTapeTechnology);
    inputs.SetNumTape(m_nNumTape);
    inputs.SetRaidLevel(m_nRaidLevel);
    inputs.SetDriveSize(m_strDriveSize);
    inputs.SetDiskController(m_strDiskController);
    inputs.SetDiskPlacement(m_nDiskPlacement);
    inputs.m_bChanged = 1;
}
