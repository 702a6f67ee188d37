/*
 * Declares the disk page: its control ids, its layout table and the private handlers that receive
 * the user's choices.
 */
#pragma once

#include "wizard/ui/CWizardPage.h"

class QListWidget;

// Wizard page 7: drive model, controller type and drive placement.
class CDiskStoragePage : public CWizardPage {
    Q_OBJECT
public:
    static constexpr int DriveListId = 1038;
    static constexpr int ScsiId = 1000;
    static constexpr int ZorvaId = 1001;
    static constexpr int FibreId = 1039;
    static constexpr int InternalFirstId = 1040;
    static constexpr int NoInternalId = 1041;

    CDiskStoragePage();
    static DialogTemplate Layout();

protected:
    void OnInitDialog() override;
    QWidget* FirstField() const override;

private:
    void OnDriveSelected();
    void OnController(const QString& code);
    void OnPlacement(int placement);

    // Null until OnInitDialog looks the list up, so OnDriveSelected must not run before that.
    QListWidget* m_pDriveList = nullptr;
};
