#pragma once

#include "wizard/ui/CWizardPage.h"

class QLineEdit;

// Wizard page 3: the existing installation typed in as three totals.
class COfflineInterviewPage : public CWizardPage {
    Q_OBJECT
public:
    static constexpr int PostOfficesId = 1002;
    static constexpr int StorageId = 1003;
    static constexpr int UsersId = 1004;

    COfflineInterviewPage();
    static DialogTemplate Layout();

    // Copies the typed totals into the installation totals.
    void StoreTotals();
    // Back to three zeros, with the installation totals cleared and Next disabled.
    void Reset();
    bool IsComplete() const;

    // Arriving on a new road starts from three zeros; Next follows the three fields.
    void OnArrive(bool newRoad) override;
    void OnLeave() override { StoreTotals(); }

    int m_nPostOffices = 0;
    int m_nStorageMB = 0;
    int m_nUsers = 0;
    int m_bPostOfficesValid = 0;
    int m_bStorageValid = 0;
    int m_bUsersValid = 0;

protected:
    void OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;

private:
    // A change of one field: its flag follows its value, Next follows the three flags.
    void OnFieldChanged(const int& value, int& valid, const int& otherValid1, const int& otherValid2);
    void EnableNext(int enable);

    QLineEdit* m_pPostOffices = nullptr;
    QLineEdit* m_pStorage = nullptr;
    QLineEdit* m_pUsers = nullptr;
};
