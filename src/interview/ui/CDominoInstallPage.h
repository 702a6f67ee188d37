#pragma once

#include "wizard/ui/CWizardPage.h"

class QLineEdit;

// Wizard page 4: users, mailbox size and additional storage of the planned
// installation, with the total storage and the memory estimate that follow.
class CDominoInstallPage : public CWizardPage {
    Q_OBJECT
public:
    static constexpr int UsersId = 1001;
    static constexpr int MailboxId = 1002;
    static constexpr int AdditionalId = 1003;
    static constexpr int TotalId = 1004;

    CDominoInstallPage();
    static DialogTemplate Layout();

    // Takes the page's values from the sizing inputs before the page is shown; always 1.
    int LoadFromInputs();

    // The users are preset from the installation's total on every arrival.
    void OnArrive(bool newRoad) override;
    // The mailbox size must lie in 2..100 MB.
    bool CanLeave() override;

    int m_nUsers = 0;
    int m_nStoragePerUser = 30;
    int m_nAdditionalStorage = 0;
    double m_dTotalStorage = 0;

protected:
    void OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;

private:
    void OnFieldChanged();

    QLineEdit* m_pUsers = nullptr;
    QLineEdit* m_pMailbox = nullptr;
    QLineEdit* m_pAdditional = nullptr;
    QLineEdit* m_pTotal = nullptr;
};
